// Stroke seeding: anchors handed out among the faces by the highest-averages
// (D'Hondt) rule on a weight that grows with each face's size, each placed at
// a random point of its face's triangle of corners 0, 1, 2; or, where that
// rule would paint the surface unevenly, spread over it by area
// (painterly/surface_spread.h).
//
// The picks never depend on the random sequence, so they are made first and
// the points drawn afterwards; the random values are consumed in the same
// order as when the two alternate.
#include "painterly/stroke_seeding.h"

#include <cassert>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "base/parallel_for.h"
#include "painterly/surface_spread.h"

namespace {

// Corners 0, 1 and 2 of face f; false when the face's slots or one of the
// indices name nothing, so that no read leaves the arrays.
bool face_triangle(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices, int32_t f,
                   Vector3& p0, Vector3& p1, Vector3& p2) {
    const size_t slot = 4 * static_cast<size_t>(f);
    if (slot + 2 >= vertex_indices.size()) return false;
    Vector3* corners[3] = {&p0, &p1, &p2};
    for (int k = 0; k < 3; ++k) {
        const int32_t index = vertex_indices[slot + k];
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return false;
        *corners[k] = vertices[index];
    }
    return true;
}

// 0.00, 0.01, ... 0.99 from the next value of the process-wide generator.
float unit_fraction() { return static_cast<float>(static_cast<double>(std::rand() % 100) / 100.0); }

}  // namespace

float lowered_weight(float weight, float working) {
    return static_cast<float>(static_cast<double>(weight) / (1.0 + static_cast<double>(weight) / working));
}

bool accept_triangle_point(float u, float v) { return static_cast<double>(u) + static_cast<double>(v) <= 1.0; }

float triangle_weight(Vector3 p0, Vector3 p1, Vector3 p2) {
    const Vector3 e1 = p1 - p0;
    const Vector3 e2 = p2 - p0;
    const float length1 = e1.length();
    const float length2 = e2.length();
    const float q = static_cast<float>(static_cast<double>(e1.dot(e2)) /
                                       (static_cast<double>(length1) * static_cast<double>(length2)));
    // The angle itself, not its sine: this weight is not the area.
    const float theta = static_cast<float>(std::acos(static_cast<double>(q)));
    return static_cast<float>(static_cast<double>(theta) * length1 * length2 * 0.5);
}

void pick_faces_fast(const float* weights, int32_t face_count, int32_t count, int32_t* picks) {
    assert(face_count >= 1 || count <= 0);
    // Only working weights above 0 can win the scan; NaN is never above 0,
    // and a lowered weight stays above 0 unless it underflows or turns NaN.
    using Entry = std::pair<float, int32_t>;
    const auto lower_priority = [](const Entry& a, const Entry& b) {
        return a.first < b.first || (a.first == b.first && a.second > b.second);
    };
    std::vector<Entry> heap;
    for (int32_t i = 0; i < face_count; ++i)
        if (weights[i] > 0.0f) heap.emplace_back(weights[i], i);
    // A face is first picked only after every face ranked above it (larger
    // weight, or equal and lower index) has been picked, since an unpicked
    // face still holds its full weight.  So no face below the first `count`
    // of that ranking can be picked in `count` picks.
    if (heap.size() > static_cast<size_t>(count)) {
        const auto higher_priority = [&lower_priority](const Entry& a, const Entry& b) { return lower_priority(b, a); };
        std::nth_element(heap.begin(), heap.begin() + count, heap.end(), higher_priority);
        heap.resize(static_cast<size_t>(count));
    }
    std::make_heap(heap.begin(), heap.end(), lower_priority);

    // The heap holds exactly the faces whose working weight is above 0; when
    // it is empty the scan falls back on face 0, whose working weight then
    // stays not above 0 (lowering such a weight gives 0 or NaN).
    for (int32_t k = 0; k < count; ++k) {
        if (heap.empty()) {
            picks[k] = 0;
            continue;
        }
        std::pop_heap(heap.begin(), heap.end(), lower_priority);
        Entry top = heap.back();
        heap.pop_back();
        picks[k] = top.second;
        top.first = lowered_weight(weights[top.second], top.first);
        if (top.first > 0.0f) {
            heap.push_back(top);
            std::push_heap(heap.begin(), heap.end(), lower_priority);
        }
    }
}

const AnchorPickers fast_anchor_pickers = {pick_faces_fast, pick_surface_fast};

bool seeds_by_face_weight(const std::vector<uint8_t>& is_triangle, int32_t face_count, int count) {
    if (count < face_count) return false;
    for (int32_t f = 0; f < face_count && static_cast<size_t>(f) < is_triangle.size(); ++f)
        if (is_triangle[static_cast<size_t>(f)] != 1) return false;
    return true;
}

namespace {

// The point of edge parameters (u, v) drawn from the generator, u scaling
// the edge p0 -> p1 and v the edge p0 -> p2.
Vector3 random_point(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    float u, v;
    do {
        u = unit_fraction();
        v = unit_fraction();
    } while (!accept_triangle_point(u, v));
    return triangle_point(p0, p1, p2, u, v);
}

Vector3 random_anchor_point(int32_t, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    return random_point(p0, p1, p2);
}

void seed_by_face_weight(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                         const std::vector<float>& face_weights, FacePicker pick, const AnchorPlacer& place,
                         std::vector<Vector3>& anchors) {
    const int32_t n = static_cast<int32_t>(anchors.size());
    std::vector<int32_t> picks(static_cast<size_t>(n));
    pick(face_weights.data(), static_cast<int32_t>(face_weights.size()), n, picks.data());
    Vector3 p0, p1, p2;
    for (int32_t k = 0; k < n; ++k) {
        // A face whose corners name no vertex keeps its anchor at the
        // origin, its two values drawn all the same.
        if (face_triangle(vertices, vertex_indices, picks[k], p0, p1, p2))
            anchors[k] = place(k, p0, p1, p2);
        else
            place(k, Vector3(), Vector3(), Vector3());
    }
}

// False, placing nothing, when the surface has no area to spread over.
bool seed_over_surface(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                       const std::vector<float>& areas, SurfacePicker pick, const AnchorPlacer& place,
                       std::vector<Vector3>& anchors) {
    const int32_t slots = static_cast<int32_t>(areas.size());
    const double total = surface_total(areas.data(), slots);
    if (!(total > 0.0) || !std::isfinite(total)) return false;
    const int32_t n = static_cast<int32_t>(anchors.size());
    std::vector<int32_t> picks(static_cast<size_t>(n));
    pick(areas.data(), slots, n, picks.data());
    Vector3 p0, p1, p2;
    for (int32_t k = 0; k < n; ++k) {
        // A picked triangle has an area, so its corners name vertices.
        surface_triangle_corners(vertices, vertex_indices, picks[k], p0, p1, p2);
        anchors[k] = place(k, p0, p1, p2);
    }
    return true;
}

}  // namespace

void face_weights_and_areas(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                            const std::vector<uint8_t>& is_triangle, int32_t face_count, bool by_area,
                            std::vector<float>& face_weights, std::vector<float>& areas) {
    const size_t faces = face_count > 0 ? static_cast<size_t>(face_count) : 0;
    std::vector<float>(faces).swap(face_weights);
    std::vector<float>(by_area ? 2 * faces : 0).swap(areas);
    // Plain pointers, so that the stores cannot be taken to change the
    // arrays read.
    const Vector3* const positions = vertices.data();
    const size_t position_count = vertices.size();
    const int32_t* const slots = vertex_indices.data();
    const size_t slot_count = vertex_indices.size();
    const uint8_t* const triangle_flags = is_triangle.data();
    const size_t flag_count = is_triangle.size();
    float* const weights = face_weights.data();
    float* const surface = areas.data();
    const auto corner = [&](size_t slot) -> const Vector3* {
        if (slot >= slot_count) return nullptr;
        const int32_t index = slots[slot];
        return index >= 0 && static_cast<size_t>(index) < position_count ? positions + index : nullptr;
    };
    parallel_for(faces, 4096, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f) {
            const Vector3* p0 = corner(4 * f);
            const Vector3* p1 = corner(4 * f + 1);
            const Vector3* p2 = corner(4 * f + 2);
            if (!p0 || !p1 || !p2) continue;
            if (!by_area) {
                weights[f] = triangle_weight(*p0, *p1, *p2);
                continue;
            }
            surface[2 * f] = triangle_area(*p0, *p1, *p2);
            // A quad's other triangle, corners 0, 2, 3, as
            // surface_triangle_corners gives them.
            if (f < flag_count && triangle_flags[f] != 1)
                if (const Vector3* p3 = corner(4 * f + 3)) surface[2 * f + 1] = triangle_area(*p0, *p2, *p3);
            weights[f] = surface[2 * f] + surface[2 * f + 1];
        }
    });
}

int32_t seed_anchors(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                     const std::vector<uint8_t>& is_triangle, int32_t face_count, int count,
                     const AnchorPickers& pickers, std::vector<float>& face_weights, std::vector<Vector3>& anchors) {
    return place_anchors(vertices, vertex_indices, is_triangle, face_count, count, false, pickers,
                         random_anchor_point, face_weights, anchors);
}

int32_t place_anchors(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                      const std::vector<uint8_t>& is_triangle, int32_t face_count, int count, bool spread_by_area,
                      const AnchorPickers& pickers, const AnchorPlacer& place, std::vector<float>& face_weights,
                      std::vector<Vector3>& anchors) {
    const int32_t faces = std::max(face_count, 0);
    // Without faces there is no face 0 to fall back on: no anchors.
    const int32_t n = (count >= 1 && faces >= 1) ? count : 0;
    const bool by_weight = n == 0 || (!spread_by_area && seeds_by_face_weight(is_triangle, faces, n));
    std::vector<float> areas;
    face_weights_and_areas(vertices, vertex_indices, is_triangle, faces, !by_weight, face_weights, areas);

    std::vector<Vector3>(static_cast<size_t>(n)).swap(anchors);
    if (n == 0) return 0;
    if (!by_weight && seed_over_surface(vertices, vertex_indices, areas, pickers.surface, place, anchors)) return n;
    // A surface without area has nothing to spread over: the faces' own
    // weights decide.
    if (!by_weight) face_weights_and_areas(vertices, vertex_indices, is_triangle, faces, false, face_weights, areas);
    seed_by_face_weight(vertices, vertex_indices, face_weights, pickers.faces, place, anchors);
    return n;
}

Vector3 triangle_point(const Vector3& p0, const Vector3& p1, const Vector3& p2, float u, float v) {
    Vector3 along1 = p1 - p0;
    Vector3 along2 = p2 - p0;
    return (p0 + along1.scale(u, u, u)) + along2.scale(v, v, v);
}
