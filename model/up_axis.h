// Models made with Z up (CAD programs and many exporters) stood upright:
// their coordinates turned a quarter turn about X, (x, y, z) -> (x, z, -y),
// so that the file's +z points up the picture and its -y towards the viewer.
// The turn only swaps and negates coordinates: it is exact, and undone
// exactly.
#pragma once

class MeshModel;

// Turns model's vertices, normals and stroke anchors into the Z-up pose
// (z_up true) or back to the file's own (false), and makes its bounds and
// box anew; nothing when it stands so already.  The drawing arrays are built
// again at the next draw.  MeshModel::z_up says which pose it is in.
void set_z_up(MeshModel& model, bool z_up);
