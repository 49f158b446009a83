// Reading fields of the packed records in assertions, which bind references to their arguments.
#pragma once

namespace qm::test {

// A copy of a field, so no reference to a misaligned member is formed.
template <typename T>
T Value(T field) {
    return field;
}

}  // namespace qm::test
