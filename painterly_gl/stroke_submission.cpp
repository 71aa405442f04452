#include "painterly_gl/stroke_submission.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cassert>

void bind_brush(unsigned brush_texture) {
    if (brush_texture != 0) {
        glBindTexture(GL_TEXTURE_2D, brush_texture);
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

void submit_stroke_batch(const std::vector<StrokeVertex>& batch) {
    assert(batch.size() % 4 == 0);
    if (batch.empty()) return;
    // Whatever arrays or buffer the mesh drawing uses stay as they were; the
    // pointers below are client memory, not offsets into a buffer.
    GLint array_buffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    const GLsizei stride = sizeof(StrokeVertex);
    glTexCoordPointer(2, GL_FLOAT, stride, &batch[0].s);
    glColorPointer(4, GL_FLOAT, stride, &batch[0].r);
    glVertexPointer(3, GL_FLOAT, stride, &batch[0].x);
    // The vertices are in eye space already.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(batch.size()));
    glPopMatrix();
    glPopClientAttrib();
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(array_buffer));
    // The colour array leaves the current colour undefined; it is the last
    // stroke's, as after drawing the strokes one by one.
    const StrokeVertex& last = batch.back();
    glColor4f(last.r, last.g, last.b, last.a);
}
