/*
 * Reports zero request items for any request and never writes the response buffer.
 */
#include "engine/isothermal/distributor.h"

int CalcQVENJson(const char*, char*, int) { return 0; }
