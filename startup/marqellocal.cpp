#include "startup/marqellocal.h"

// The fetch results are handed to the configuration store once the fetch code is in place.
void Marqellocal::NetworkCallFailure(const std::string& /*errorMsg*/) {}

void Marqellocal::NetworkCallSuccess(const std::string& /*data*/) {}
