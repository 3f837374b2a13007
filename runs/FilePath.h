// File names as the runs keep them: the bytes on disk, without Qt (orvel-batch loads no Qt for
// a run). FileName.h converts them to and from the window's QString.
#pragma once

#include <cstddef>
#include <string>

namespace orvel {

// Length of the valid UTF-8 sequence at bytes[i], 0 when there is none (overlong forms,
// surrogates and code points beyond Unicode are not valid).
std::size_t utf8SequenceLength(const std::string& bytes, std::size_t i);

// The name as text for messages and results: valid UTF-8 as it is, '?' for each other byte.
std::string printablePath(const std::string& bytes);

}  // namespace orvel
