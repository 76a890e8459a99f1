// What follows when the tool display panel made its ready pot the current
// tool: the view's tool list is marked for rebuild, the machine position is
// worked out for the new tool and the view repainted. Stateless;
// user-interface thread only.
#pragma once

// Makes the machine position and the 3D view follow the new current tool.
// Never fails.
void follow_selected_tool();
