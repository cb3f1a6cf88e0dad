/*
 * Hands the whole process to run, which never returns here.
 */
#include "lib/run.h"

int main() { paceloom::lib::run(); }
