#pragma once
// Publishes the file-name prefix of the shipped start-up files under the persistent key "GameId".
#include <string>

#include "engine/core/component.h"

class GameId : public engine::Component {
public:
    std::string gameid;

protected:
    void onCreate() override;
};
