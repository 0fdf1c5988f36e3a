#pragma once

// A property a target checks: a plain trap, so that libFuzzer keeps the input and the replay test
// fails, in any build type.
inline void Expect(bool holds)
{
    if (!holds)
        __builtin_trap();
}
