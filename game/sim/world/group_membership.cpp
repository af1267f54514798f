/*
 * Joining a different group goes through leaving the old one, so the old list and leader are
 * cleared first.
 */
#include "sim/world/group_membership.h"

#include <algorithm>

void leaveGroup(SimWorld& world, PedHandle handle) {
    SimPed* ped = findPed(world, handle);
    if (ped == nullptr || ped->group == 0) return;
    if (SimGroup* group = findGroup(world, ped->group)) {
        std::erase(group->members, handle);
        if (group->leader == handle) group->leader = 0;
    }
    ped->group = 0;
}

void joinGroup(SimWorld& world, PedHandle handle, GroupHandle groupHandle) {
    SimPed* ped = findPed(world, handle);
    SimGroup* group = findGroup(world, groupHandle);
    if (ped == nullptr || group == nullptr) return;
    // Rejoining the same group must not pass through leaveGroup, which would cost a leader its
    // post.
    if (ped->group != groupHandle) leaveGroup(world, handle);
    ped->group = groupHandle;
    if (std::find(group->members.begin(), group->members.end(), handle) == group->members.end()) {
        group->members.push_back(handle);
    }
}
