#pragma once
// The HTTP time-outs of the tests whose replies come promptly: long enough
// that no prompt reply is cut on a loaded machine, nor a transfer that a
// test holds back on purpose.

#include "tablebase/http_client.h"

inline THttpLimits PatientHttpLimits() {
  THttpLimits limits;
  limits.m_nConnectTimeoutMs = 30000;
  limits.m_nTotalTimeoutMs = 30000;
  return limits;
}
