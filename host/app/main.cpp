#include "app/run.hpp"

int main() { kesto::app::app_main(); }
