#pragma once
// `yetan --demo documents [id]`: the document reader alone over the interface, showing one of
// the story's documents ("photo", "newspaper", "case", "medical", "practice") or the phone
// ("phone" for its home page, "chat", "call").
#include <string>

#include "engine/platform/app.h"

namespace yt::game {

int run_documents_demo(App& app, const std::string& document);

}  // namespace yt::game
