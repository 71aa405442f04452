/*
 * ILUT is pointed at OpenGL last, once IL and ILU are initialised.
 */
#include "model/image_library.h"

#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>

void init_image_library() {
    ilInit();
    iluInit();
    ilutRenderer(ILUT_OPENGL);
}
