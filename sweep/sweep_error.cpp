/*
 * Sends error lines to std::cerr, apart from the verbs' standard output.
 */
#include <iostream>

#include "verbs.h"

void SweepError(const std::string& message) {
  std::cerr << "larvium-sweep: " << message << "\n";
}
