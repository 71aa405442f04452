// The anchors of a painting style's layers as a part of the model record:
// placed once for the loaded mesh and the style's seeding values, and again
// only when either changes.
#pragma once

#include "painterly/layer_seeding.h"
#include "style/style_settings.h"

class MeshModel;

// The seeding values of `style`: its stroke count, layers (at least 1),
// layer size, spread by area and seed.
LayerSeeding layer_seeding_of(const StyleSettings& style);

// Places model.layer_anchors for `style` unless they are already placed for
// the same mesh generation and seeding values; true when it placed them.
// Draws no rand value.
bool place_layer_anchors(MeshModel& model, const StyleSettings& style);
