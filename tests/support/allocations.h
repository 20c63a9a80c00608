// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Counts the heap allocations of a call: every block taken from the C
// allocator, whether through operator new, a Qt container or malloc itself.
// Linking this library replaces the program's global operator new (on
// malloc and free) and counts at the allocator: glibc's, or under
// AddressSanitizer the sanitizer's through its allocation hook. Only the
// calling thread's allocations are counted: what Qt's own threads do
// meanwhile is not the call's.
#pragma once

namespace rdxtest {

void StartCountingAllocations();
long StopCountingAllocations();

template <typename F>
long CountAllocations(F&& call)
{
    StartCountingAllocations();
    call();
    return StopCountingAllocations();
}

}  // namespace rdxtest
