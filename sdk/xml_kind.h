#pragma once
// Kinds of configuration document, in the order the splash reads them: Local, then AGlobal
// (the account document), then Global.
#include <cstdint>

#include "engine/core/process_state.h"

namespace ZebAdSdk {

enum class XML : std::int32_t { Local = 0, Global = 1, AGlobal = 2 };

// The document being read or awaited. The reader and the fetch step it on, so it lives here; the
// splash names it Marqellocal::xmltype.
inline XML xmltype = XML::Local;
inline const engine::KeepsInitialValues xmltypeInitialValue{xmltype};

}  // namespace ZebAdSdk
