#pragma once
// The result of one statement on a PostgreSQL connection, cleared when it goes. Values arrive in
// text form; the readers convert them (a NULL reads as the empty text, 0 or no bytes).

#include <cstdint>
#include <memory>
#include <string>

#include <libpq-fe.h>

class PgResult {
 public:
  explicit PgResult(PGresult* result) : FResult(result) {}

  int Rows() const { return PQntuples(FResult.get()); }
  int Columns() const { return PQnfields(FResult.get()); }
  bool IsNull(int row, int column) const { return PQgetisnull(FResult.get(), row, column) != 0; }
  std::string Text(int row, int column) const;
  int64_t Int(int row, int column) const;
  double Float(int row, int column) const;
  // A bytea column: the stored bytes.
  std::string Bytes(int row, int column) const;
  // The command tag ("COMMIT", "INSERT 0 1", ...).
  std::string Command() const { return PQcmdStatus(FResult.get()); }
  // Rows written by an INSERT, UPDATE or DELETE.
  int64_t Affected() const;

 private:
  struct Clear {
    void operator()(PGresult* result) const { PQclear(result); }
  };
  std::unique_ptr<PGresult, Clear> FResult;
};
