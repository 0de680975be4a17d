/*
 * Reads and writes the condition schemes of one creator and program in the CONDITION_SCHEMES
 * table, where creator, program and name key each scheme. Every method prepares one statement on
 * FDb, binds its values by number and steps it. Reads turn each row into a SchemeRecord through
 * SchemeRow, while deletes and renames report through FDb.Changes whether any row matched.
 */
#include "TCompanyStore.h"

#include "SqliteStatement.h"

namespace {

// Fills the record by position, so every SELECT handed here must list NCONDITION, CREATOR,
// PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE, DCONDITION in that order, the same order the
// writers bind.
TCompanyStore::SchemeRecord SchemeRow(SqliteStatement& query) {
  return {query.Text(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4), query.Text(5), query.Text(6)};
}

}  // namespace

std::vector<TCompanyStore::SchemeRecord> TCompanyStore::Schemes(const std::string& creator, const std::string& programme) {
  SqliteStatement query = FDb.Prepare(
      "SELECT NCONDITION, CREATOR, PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE, DCONDITION FROM CONDITION_SCHEMES "
      "WHERE CREATOR = ?1 AND PROGRAMME = ?2 ORDER BY NCONDITION");
  query.Bind(1, creator).Bind(2, programme);
  std::vector<SchemeRecord> schemes;
  while (query.Step())
    schemes.push_back(SchemeRow(query));
  return schemes;
}

bool TCompanyStore::SchemeExists(const std::string& creator, const std::string& programme, const std::string& name) {
  SqliteStatement query = FDb.Prepare(
      "SELECT 1 FROM CONDITION_SCHEMES WHERE CREATOR = ?1 AND PROGRAMME = ?2 AND NCONDITION = ?3");
  query.Bind(1, creator).Bind(2, programme).Bind(3, name);
  return query.Step();
}

void TCompanyStore::InsertScheme(const SchemeRecord& s) {
  SqliteStatement insert = FDb.Prepare(
      "INSERT INTO CONDITION_SCHEMES (NCONDITION, CREATOR, PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE, DCONDITION) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  insert.Bind(1, s.Name).Bind(2, s.Creator).Bind(3, s.Programme).Bind(4, s.Fields).Bind(5, s.Values).Bind(6, s.CreateDate);
  insert.Bind(7, s.DateRules);
  insert.Run();
}

void TCompanyStore::ReplaceScheme(const SchemeRecord& s) {
  // The conflict target needs a unique key on CREATOR, PROGRAMME, NCONDITION. On a match the key
  // stays and the other four columns are overwritten, so a replaced scheme also takes the new
  // record's CREATE_DATE.
  SqliteStatement upsert = FDb.Prepare(
      "INSERT INTO CONDITION_SCHEMES (NCONDITION, CREATOR, PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE, DCONDITION) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (CREATOR, PROGRAMME, NCONDITION) DO UPDATE SET "
      "SCONDITION = excluded.SCONDITION, VCONDITION = excluded.VCONDITION, CREATE_DATE = excluded.CREATE_DATE, "
      "DCONDITION = excluded.DCONDITION");
  upsert.Bind(1, s.Name).Bind(2, s.Creator).Bind(3, s.Programme).Bind(4, s.Fields).Bind(5, s.Values).Bind(6, s.CreateDate);
  upsert.Bind(7, s.DateRules);
  upsert.Run();
}

bool TCompanyStore::DeleteScheme(const std::string& creator, const std::string& programme, const std::string& name) {
  SqliteStatement remove = FDb.Prepare(
      "DELETE FROM CONDITION_SCHEMES WHERE CREATOR = ?1 AND PROGRAMME = ?2 AND NCONDITION = ?3");
  remove.Bind(1, creator).Bind(2, programme).Bind(3, name);
  remove.Run();
  // Changes counts the rows the DELETE removed, so a name that is not there answers false instead
  // of raising.
  return FDb.Changes() > 0;
}

bool TCompanyStore::RenameScheme(const std::string& creator, const std::string& programme, const std::string& oldName,
                                 const std::string& newName) {
  SqliteStatement rename = FDb.Prepare(
      "UPDATE CONDITION_SCHEMES SET NCONDITION = ?4 WHERE CREATOR = ?1 AND PROGRAMME = ?2 AND NCONDITION = ?3");
  rename.Bind(1, creator).Bind(2, programme).Bind(3, oldName).Bind(4, newName);
  rename.Run();
  return FDb.Changes() > 0;
}

std::vector<TCompanyStore::SchemeRecord> TCompanyStore::SchemeList(const std::string& creator,
                                                                   const std::string& programme) {
  // The three content columns come back as empty texts, so the list carries names and dates
  // without the scheme bodies while keeping the column order SchemeRow expects.
  SqliteStatement query = FDb.Prepare(
      "SELECT NCONDITION, CREATOR, PROGRAMME, '', '', CREATE_DATE, '' FROM CONDITION_SCHEMES "
      "WHERE CREATOR = ?1 AND PROGRAMME = ?2 ORDER BY NCONDITION");
  query.Bind(1, creator).Bind(2, programme);
  std::vector<SchemeRecord> schemes;
  while (query.Step()) schemes.push_back(SchemeRow(query));
  return schemes;
}

std::optional<TCompanyStore::SchemeRecord> TCompanyStore::FindScheme(const std::string& creator,
                                                                     const std::string& programme,
                                                                     const std::string& name) {
  SqliteStatement query = FDb.Prepare(
      "SELECT NCONDITION, CREATOR, PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE, DCONDITION FROM CONDITION_SCHEMES "
      "WHERE CREATOR = ?1 AND PROGRAMME = ?2 AND NCONDITION = ?3");
  query.Bind(1, creator).Bind(2, programme).Bind(3, name);
  // The key is unique, so at most one row matches, and no row answers nothing.
  if (!query.Step()) return std::nullopt;
  return SchemeRow(query);
}
