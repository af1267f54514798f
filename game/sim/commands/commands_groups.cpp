// Ped groups. A group handle that does not exist changes nothing.
#include "sim/commands/command_slots.h"
#include "sim/commands/commands.h"
#include "sim/world/group_membership.h"

namespace sim_commands {
namespace {
SimGroup* groupArg(SimWorld& world, const NativeCallContext& ctx) { return findGroup(world, argInt(ctx, 0)); }
}  // namespace

// The new group's handle goes to the output of the second slot.
void CreateGroup(SimWorld& world, NativeCallContext& ctx) {
    const GroupHandle group = issueHandle(world);
    // Creates the map entry, so that the handle can be found by later commands.
    world.groups[group] = {};
    writeOutput<GroupHandle>(ctx, 1, group);
}

void DoesGroupExist(SimWorld& world, NativeCallContext& ctx) { returnBool(ctx, groupArg(world, ctx) != nullptr); }

// Peds hold the handle of their group, so they are released before the group is erased; otherwise
// they would go on naming a group that is gone.
void RemoveGroup(SimWorld& world, NativeCallContext& ctx) {
    const GroupHandle handle = argInt(ctx, 0);
    SimGroup* group = findGroup(world, handle);
    if (group == nullptr) return;
    for (PedHandle member : group->members) {
        // Members no longer in the world are passed over.
        if (SimPed* ped = findPed(world, member)) ped->group = 0;
    }
    // The leader is handled apart from the members, and only if it still names this group: one
    // that has since moved to another group keeps that membership.
    if (SimPed* leader = findPed(world, group->leader); leader != nullptr && leader->group == handle) leader->group = 0;
    world.groups.erase(handle);
}

void SetGroupOption(SimWorld& world, NativeCallContext& ctx) {
    if (SimGroup* group = groupArg(world, ctx)) group->option = argInt(ctx, 1);
}

void SetGroupRange(SimWorld& world, NativeCallContext& ctx) {
    if (SimGroup* group = groupArg(world, ctx)) group->range = argFloat(ctx, 1);
}

// The leader belongs to the group it leads.
void SetGroupLeader(SimWorld& world, NativeCallContext& ctx) {
    const GroupHandle handle = argInt(ctx, 0);
    const PedHandle leader = argInt(ctx, 1);
    SimGroup* group = findGroup(world, handle);
    // Both handles are checked before anything changes, so a bad one leaves the ped's old
    // membership alone.
    if (group == nullptr || findPed(world, leader) == nullptr) return;
    joinGroup(world, leader, handle);
    group->leader = leader;
}

// The slots hold the group and then the ped, while joinGroup takes the ped first.
void AddPedToGroup(SimWorld& world, NativeCallContext& ctx) { joinGroup(world, argInt(ctx, 1), argInt(ctx, 0)); }

}  // namespace sim_commands
