#pragma once
// What a solve would choose as special heuristics for a problem of the
// collection, and how they would be relaxed: the find search's heuristic
// criterion asks it of every problem that passed the cheaper criteria.
// GUI thread; no problem may be solved meanwhile.

#include <cstdint>
#include <string>
#include <utility>

struct TChessProblem;

struct THeuristicSurvey {
  std::uint32_t m_uWord = 0;            // the SH_ word chosen for the start position
  std::uint8_t m_bSafeMode = 0;         // the problem's safe mode after the choice
  std::uint8_t m_ucForcedMateMode = 0;  // 0 alone, 1 with other heuristics, 255 partially
  std::uint8_t m_ucKingEdgeStrictness = 0;
};

// Runs the root preparation of a solve on the problem's start position
// (which then carries the choice). A start position with the Black king in
// check gives no heuristic. With releaseRegisters the problem's temporary
// register is emptied and the global registers unloaded afterwards.
THeuristicSurvey SurveyProblemHeuristics(TChessProblem* problem, bool releaseRegisters);

struct THeuristicRelaxStep {
  std::uint32_t m_uWord = 0;  // 0: nothing left to relax
  bool m_bTimeDependent = false;
  std::uint8_t m_ucForcedMateMode = 0;
};

// One relaxation step of the start position's heuristics.
THeuristicRelaxStep RelaxProblemHeuristicsOnce(TChessProblem* problem);

// Both relaxation clocks of the problem read now: every time-dependent step
// that follows counts as reached in no time. Nothing for a problem without
// a solve state.
void StartProblemRelaxationClocks(TChessProblem* problem);

// The king-edge strictness the start position's heuristics show: 0 unless
// SH_KEEPKINGONTHEEDGE is set, else 1 for the strict form and 2 with its
// exceptions.
std::uint8_t KingEdgeStrictnessOf(const TChessProblem* problem);

// The heuristics a solve would choose for a problem, by problem number:
// what the heuristic criterion of a search asks.
class IHeuristicSurveyor {
 public:
  // The survey of the problem's start position; the log notes the problem
  // first, so that a search cut short names the one it was at.
  virtual THeuristicSurvey Survey(std::int32_t id) = 0;
  // Before the relaxation steps of a survey: both relaxation clocks of the
  // problem read now.
  virtual void StartRelaxationClocks(std::int32_t id) = 0;
  // One relaxation step of the surveyed heuristics.
  virtual THeuristicRelaxStep RelaxOnce(std::int32_t id) = 0;
  // The king-edge relaxation before the first pass; true when it changed
  // the set.
  virtual bool RelaxKingEdge(std::int32_t id) = 0;
  // The surveyed position's SH_ word, its king-edge strictness and its text.
  virtual std::uint32_t Word(std::int32_t id) = 0;
  virtual std::uint8_t KingEdgeStrictness(std::int32_t id) = 0;
  virtual std::string SetText(std::int32_t id) = 0;

 protected:
  ~IHeuristicSurveyor() = default;
};

// The surveyor of the open collection: each survey appends the problem's
// number to the log first; registers of problems other than the shown one
// are released after their survey.
class TCollectionSurveyor final : public IHeuristicSurveyor {
 public:
  explicit TCollectionSurveyor(std::string logPath) : m_sLogPath(std::move(logPath)) {}
  THeuristicSurvey Survey(std::int32_t id) override;
  void StartRelaxationClocks(std::int32_t id) override;
  THeuristicRelaxStep RelaxOnce(std::int32_t id) override;
  bool RelaxKingEdge(std::int32_t id) override;
  std::uint32_t Word(std::int32_t id) override;
  std::uint8_t KingEdgeStrictness(std::int32_t id) override;
  std::string SetText(std::int32_t id) override;

 private:
  std::string m_sLogPath;
};
