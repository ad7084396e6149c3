#include "backend/data_transfer_service.h"

namespace vendello::backend {

DataTransferService::DataTransferService(ServiceCore& core) : m_core(core) {}

}  // namespace vendello::backend
