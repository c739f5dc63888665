#pragma once
// King and queen against king, solved completely from the rules alone:
// every position with its distance to mate, by backward iteration from the
// mates. Its own small move generator (two kings and a queen need little)
// keeps it apart from the kernel it checks. From the table come the true
// key moves of a mate in n and the reply an online tablebase gives for a
// position, in the service's reply format.
//
// Squares are numbered a1 = 0, b1 = 1, ..., h8 = 63.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kqk {

inline constexpr int kUnknown = -1;

struct TPosition {
  int whiteKing;
  int whiteQueen;
  int blackKing;
};

// One White move and what it leads to, for Black to move.
struct TWhiteMove {
  int from;
  int to;
  TPosition after;
};

inline int FileOf(int s) { return s & 7; }
inline int RankOf(int s) { return s >> 3; }
inline bool Adjacent(int a, int b) {
  return a != b && std::abs(FileOf(a) - FileOf(b)) <= 1 && std::abs(RankOf(a) - RankOf(b)) <= 1;
}

inline std::string SquareName(int s) {
  return {static_cast<char>('a' + FileOf(s)), static_cast<char>('1' + RankOf(s))};
}

// "KQ6/8/..." placement of the position.
inline std::string Placement(const TPosition& p) {
  std::string text;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const int s = rank * 8 + file;
      const char man = s == p.whiteKing ? 'K' : s == p.whiteQueen ? 'Q' : s == p.blackKing ? 'k' : 0;
      if (man == 0) {
        ++empty;
        continue;
      }
      if (empty != 0) text += static_cast<char>('0' + empty);
      empty = 0;
      text += man;
    }
    if (empty != 0) text += static_cast<char>('0' + empty);
    if (rank != 0) text += '/';
  }
  return text;
}

class TTable {
 public:
  TTable() { Solve(); }

  // The queen attacks the square; the white king blocks its lines, the
  // black king does not (it cannot hide behind itself).
  static bool QueenAttacks(const TPosition& p, int target) {
    if (target == p.whiteQueen) return false;
    const int df = FileOf(target) - FileOf(p.whiteQueen);
    const int dr = RankOf(target) - RankOf(p.whiteQueen);
    if (df != 0 && dr != 0 && std::abs(df) != std::abs(dr)) return false;
    const int sf = (df > 0) - (df < 0);
    const int sr = (dr > 0) - (dr < 0);
    for (int s = p.whiteQueen + sf + 8 * sr; s != target; s += sf + 8 * sr)
      if (s == p.whiteKing) return false;
    return true;
  }

  // Distinct squares, kings apart; with White to move, Black not in check.
  static bool IsLegal(const TPosition& p, bool whiteToMove) {
    if (p.whiteKing == p.whiteQueen || p.whiteKing == p.blackKing || p.whiteQueen == p.blackKing) return false;
    if (Adjacent(p.whiteKing, p.blackKing)) return false;
    return !whiteToMove || !QueenAttacks(p, p.blackKing);
  }

  static std::vector<TWhiteMove> WhiteMoves(const TPosition& p) {
    std::vector<TWhiteMove> moves;
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        if (df == 0 && dr == 0) continue;
        const int f = FileOf(p.whiteKing) + df;
        const int r = RankOf(p.whiteKing) + dr;
        if (f < 0 || f > 7 || r < 0 || r > 7) continue;
        const int to = r * 8 + f;
        if (to == p.whiteQueen || Adjacent(to, p.blackKing)) continue;
        moves.push_back({p.whiteKing, to, {to, p.whiteQueen, p.blackKing}});
      }
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        if (df == 0 && dr == 0) continue;
        for (int f = FileOf(p.whiteQueen) + df, r = RankOf(p.whiteQueen) + dr; f >= 0 && f <= 7 && r >= 0 && r <= 7;
             f += df, r += dr) {
          const int to = r * 8 + f;
          if (to == p.whiteKing || to == p.blackKing) break;
          moves.push_back({p.whiteQueen, to, {p.whiteKing, to, p.blackKing}});
        }
      }
    return moves;
  }

  // Black's king steps; a step onto the queen's square takes her.
  static std::vector<int> BlackTargets(const TPosition& p) {
    std::vector<int> targets;
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        if (df == 0 && dr == 0) continue;
        const int f = FileOf(p.blackKing) + df;
        const int r = RankOf(p.blackKing) + dr;
        if (f < 0 || f > 7 || r < 0 || r > 7) continue;
        const int to = r * 8 + f;
        if (Adjacent(to, p.whiteKing) || QueenAttacks(p, to)) continue;
        targets.push_back(to);
      }
    return targets;
  }

  static bool BlackInCheck(const TPosition& p) { return QueenAttacks(p, p.blackKing); }

  // White to move: mate in this many moves, kUnknown when none.
  int WhiteMatesIn(const TPosition& p) const { return m_White[Index(p)]; }
  // Black to move: mated in this many White moves (0: mated now),
  // kUnknown when Black is not mated (stalemate, the queen taken, or no
  // mate at all).
  int BlackMatedIn(const TPosition& p) const { return m_Black[Index(p)]; }

  // The longest mate of any position with White to move.
  int LongestMate() const {
    int longest = 0;
    for (const std::int8_t d : m_White) longest = d > longest ? d : longest;
    return longest;
  }

  // Every legal position with White to move is won.
  bool EveryWhiteMoveWins() const {
    for (int i = 0; i < kPositions; ++i)
      if (IsLegal(PositionAt(i), true) && m_White[i] == kUnknown) return false;
    return true;
  }

  // White's moves that mate within `moves`, as "b1g6" texts, sorted.
  std::vector<std::string> Keys(const TPosition& p, int moves) const {
    std::vector<std::string> keys;
    for (const TWhiteMove& m : WhiteMoves(p)) {
      const int after = BlackMatedIn(m.after);
      if (after != kUnknown && after <= moves - 1) keys.push_back(SquareName(m.from) + SquareName(m.to));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  // The White moves after which Black is not mated at all: stalemates and
  // queens left to be taken.
  std::vector<std::string> Draws(const TPosition& p) const {
    std::vector<std::string> draws;
    for (const TWhiteMove& m : WhiteMoves(p))
      if (BlackMatedIn(m.after) == kUnknown) draws.push_back(SquareName(m.from) + SquareName(m.to));
    std::sort(draws.begin(), draws.end());
    return draws;
  }

  static int Index(const TPosition& p) { return (p.whiteKing * 64 + p.whiteQueen) * 64 + p.blackKing; }
  static TPosition PositionAt(int i) { return {i / 4096, (i / 64) % 64, i % 64}; }
  static constexpr int kPositions = 64 * 64 * 64;

 private:
  void Solve() {
    m_White.fill(kUnknown);
    m_Black.fill(kUnknown);
    for (int i = 0; i < kPositions; ++i) {
      const TPosition p = PositionAt(i);
      if (IsLegal(p, false) && BlackInCheck(p) && BlackTargets(p).empty()) m_Black[i] = 0;
    }
    for (int moves = 1;; ++moves) {
      bool changed = false;
      // White mates in `moves` when a move leaves Black mated in one less.
      for (int i = 0; i < kPositions; ++i) {
        const TPosition p = PositionAt(i);
        if (m_White[i] != kUnknown || !IsLegal(p, true)) continue;
        for (const TWhiteMove& m : WhiteMoves(p))
          if (m_Black[Index(m.after)] == moves - 1) {
            m_White[i] = static_cast<std::int8_t>(moves);
            changed = true;
            break;
          }
      }
      // Black is mated in `moves` when every step leads to a mate in at
      // most `moves`; one of them to a mate in exactly that many, or the
      // position would have been decided a round earlier.
      for (int i = 0; i < kPositions; ++i) {
        const TPosition p = PositionAt(i);
        if (m_Black[i] != kUnknown || !IsLegal(p, false)) continue;
        const std::vector<int> targets = BlackTargets(p);
        if (targets.empty()) continue;
        bool all = true;
        for (const int to : targets) {
          if (to == p.whiteQueen) {
            all = false;
            break;
          }
          const int d = m_White[Index({p.whiteKing, p.whiteQueen, to})];
          if (d == kUnknown || d > moves) {
            all = false;
            break;
          }
        }
        if (all) {
          m_Black[i] = static_cast<std::int8_t>(moves);
          changed = true;
        }
      }
      if (!changed) break;
    }
  }

  std::array<std::int8_t, kPositions> m_White;
  std::array<std::int8_t, kPositions> m_Black;
};

// The table is the same for every test: built once, then only read.
inline const TTable& Table() {
  static const std::unique_ptr<const TTable> table = std::make_unique<const TTable>();
  return *table;
}

// One move of a reply as the tablebase writes it: Black's result after the
// White move.
struct TReplyMove {
  std::string uci;
  std::string category;  // "loss", "draw" (Black's view)
  std::string dtm;       // plies as JSON text: "-16", "0", "null"
  std::string dtz;
  bool checkmate = false;
  bool stalemate = false;
};

// The service's reply for White to move: the position's own result and the
// result after every legal White move.
struct TReply {
  std::string category = "win";
  std::string dtm;
  std::string dtz;
  std::vector<TReplyMove> moves;

  std::string Json() const {
    std::string text =
        "{\"checkmate\":false,\"stalemate\":false,\"variant_win\":false,\"variant_loss\":false,"
        "\"insufficient_material\":false,\"dtz\":" +
        dtz + ",\"precise_dtz\":" + dtz + ",\"dtm\":" + dtm + ",\"category\":\"" + category + "\",\"moves\":[";
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const TReplyMove& m = moves[i];
      if (i != 0) text += ",";
      text += "\n{\"uci\":\"" + m.uci + "\",\"zeroing\":false,\"checkmate\":" + (m.checkmate ? "true" : "false") +
              ",\"stalemate\":" + (m.stalemate ? "true" : "false") +
              ",\"variant_win\":false,\"variant_loss\":false,\"insufficient_material\":false,\"dtz\":" + m.dtz +
              ",\"precise_dtz\":" + m.dtz + ",\"dtm\":" + m.dtm + ",\"category\":\"" + m.category + "\"}";
    }
    return text + "\n]}";
  }
};

// The true reply for White to move on the position.
inline TReply TrueReply(const TPosition& p) {
  const TTable& table = Table();
  TReply reply;
  const int mateIn = table.WhiteMatesIn(p);
  reply.dtm = std::to_string(2 * mateIn - 1);
  reply.dtz = reply.dtm;
  for (const TWhiteMove& m : TTable::WhiteMoves(p)) {
    TReplyMove move;
    move.uci = SquareName(m.from) + SquareName(m.to);
    const int mated = table.BlackMatedIn(m.after);
    if (mated != kUnknown) {
      move.category = "loss";
      move.dtm = std::to_string(-2 * mated);
      move.checkmate = mated == 0;
    } else {
      move.category = "draw";
      move.stalemate = TTable::BlackTargets(m.after).empty();
      move.dtm = move.stalemate ? "0" : "null";
    }
    move.dtz = move.category == "draw" ? "0" : move.dtm;
    reply.moves.push_back(move);
  }
  return reply;
}

}  // namespace kqk
