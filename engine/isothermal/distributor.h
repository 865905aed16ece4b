// The JSON-driven steam distributor calculation.
#pragma once

// Answers a JSON request with the JSON response in the caller's buffer.
// Returns the number of request items, or a negative error; the buffer is
// written only on success.
int CalcQVENJson(const char* request, char* response, int capacity);
