// The tables of the saved simulation's state block and of the records of its
// two bug tables (see files/saved_fields.h): the one description that
// saving, loading and the repairs of a load all follow.
#pragma once

#include <span>

#include "files/saved_fields.h"
#include "sim/world.h"

// The state block is filled from the simulation (its configuration and bug
// tick count); the shell's and the census's fields are reached where they
// are held.
using SavedStateOwner = SimState;

constexpr size_t kSavedRecordBytes = 16;

std::span<const SavedField<SavedStateOwner>> SavedStateFields();
std::span<const SavedField<BugRec>> SavedBugFields();
std::span<const SavedField<BugExtRec>> SavedBugExtFields();
