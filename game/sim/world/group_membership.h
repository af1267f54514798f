#pragma once
// Ped group membership, kept the same on both sides: the group's member list
// and the ped's `group`.
#include "sim/world/world.h"

// Moves a ped into a group, out of any other.
void joinGroup(SimWorld& world, PedHandle ped, GroupHandle group);
// Takes a ped out of its group; a group it led is left without a leader.
void leaveGroup(SimWorld& world, PedHandle ped);
