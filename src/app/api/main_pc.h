#pragma once

// What a workstation says when its main PC does not answer a call that only the main PC can
// make: a sale on credit, a return, a job sale, a shift.

#include <string>

#include "app/api/api_client.h"
#include "backend/config/network_config.h"

namespace vendello::app {

// Runs `work`; when the main PC of this workstation did not answer, the error is `sentence`
// ("Возврат возможен только при связи с главным ПК.") after "Нет связи с главным ПК.".
template <class Work>
auto needing_main_pc(const char* sentence, Work&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const ApiConnectionError&) {
        if (!backend::is_client_mode()) {
            throw;
        }
        throw ApiConnectionError(std::string("Нет связи с главным ПК. ") + sentence);
    }
}

}  // namespace vendello::app
