#include "backend/config/board_token.h"

#include "backend/config/network_config.h"
#include "backend/config/settings_service.h"

namespace vendello::backend {

std::string board_token(ServiceCore& core) {
    Operation op(core);
    if (auto stored = SettingsService::get_setting_in(op, kBoardTokenKey);
        stored && !stored->empty()) {
        return *stored;
    }
    const std::string token = generate_api_token();
    SettingsService::set_setting_in(op, kBoardTokenKey, token);
    op.commit();
    return token;
}

std::string issue_board_token(ServiceCore& core) {
    Operation op(core);
    const std::string token = generate_api_token();
    SettingsService::set_setting_in(op, kBoardTokenKey, token);
    op.commit();
    return token;
}

bool board_token_matches(ServiceCore& core, const std::string& presented) {
    if (presented.empty()) {
        return false;
    }
    std::string stored;
    {
        Operation op(core, Operation::Kind::read);
        stored = SettingsService::get_setting_in(op, kBoardTokenKey).value_or("");
    }
    return !stored.empty() && token_matches(presented, stored);
}

}  // namespace vendello::backend
