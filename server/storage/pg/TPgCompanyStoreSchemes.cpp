/*
 * Reads and writes condition schemes in CONDITION_SCHEMES, each keyed by creator, programme and
 * name (NCONDITION). Every query selects seven columns in one fixed order, so a single row reader,
 * SchemeRows, serves them all. The writes match the same key: replacing relies on its uniqueness
 * through ON CONFLICT, and the delete and rename touch at most the one matching row.
 */
#include "TPgCompanyStore.h"

namespace {

// Fills each record by position as Name, Creator, Programme, Fields, Values, CreateDate,
// DateRules, so every SELECT here must list its columns in that order.
std::vector<TPgCompanyStore::SchemeRecord> SchemeRows(const PgResult& r) {
  std::vector<TPgCompanyStore::SchemeRecord> schemes;
  for (int i = 0; i < r.Rows(); ++i)
    schemes.push_back({r.Text(i, 0), r.Text(i, 1), r.Text(i, 2), r.Text(i, 3), r.Text(i, 4), r.Text(i, 5), r.Text(i, 6)});
  return schemes;
}

}  // namespace

// Full schemes of one creator and programme, sorted by name in byte order.
std::vector<TPgCompanyStore::SchemeRecord> TPgCompanyStore::Schemes(const std::string& creator, const std::string& programme) {
  PgResult r = Run(
      "SELECT NCONDITION, CREATOR, PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE, DCONDITION FROM CONDITION_SCHEMES "
      "WHERE CREATOR = $1::text AND PROGRAMME = $2::text ORDER BY NCONDITION COLLATE \"C\"",
      PgParams().Text(creator).Text(programme));
  return SchemeRows(r);
}

bool TPgCompanyStore::SchemeExists(const std::string& creator, const std::string& programme, const std::string& name) {
  return Run("SELECT 1 FROM CONDITION_SCHEMES WHERE CREATOR = $1::text AND PROGRAMME = $2::text AND NCONDITION = $3::text",
             PgParams().Text(creator).Text(programme).Text(name))
             .Rows() > 0;
}

// A plain insert; a name already used by the same creator and programme conflicts with the unique
// key that ReplaceScheme's ON CONFLICT relies on.
void TPgCompanyStore::InsertScheme(const SchemeRecord& s) {
  InsertRow("INSERT INTO CONDITION_SCHEMES (NCONDITION, CREATOR, PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE, "
            "DCONDITION) VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {s.Name, s.Creator, s.Programme, s.Fields, s.Values, s.CreateDate, s.DateRules}, 7);
}

// On a taken key the content and date are overwritten, while the key columns stay as they were.
void TPgCompanyStore::ReplaceScheme(const SchemeRecord& s) {
  InsertRow("INSERT INTO CONDITION_SCHEMES (NCONDITION, CREATOR, PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE, "
            "DCONDITION) VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (CREATOR, PROGRAMME, NCONDITION) DO UPDATE SET "
            "SCONDITION = EXCLUDED.SCONDITION, VCONDITION = EXCLUDED.VCONDITION, CREATE_DATE = EXCLUDED.CREATE_DATE, "
            "DCONDITION = EXCLUDED.DCONDITION",
            {s.Name, s.Creator, s.Programme, s.Fields, s.Values, s.CreateDate, s.DateRules}, 7);
}

bool TPgCompanyStore::DeleteScheme(const std::string& creator, const std::string& programme, const std::string& name) {
  return Run("DELETE FROM CONDITION_SCHEMES WHERE CREATOR = $1::text AND PROGRAMME = $2::text AND NCONDITION = $3::text",
             PgParams().Text(creator).Text(programme).Text(name))
             .Affected() > 0;
}

// False when the old name is missing. A new name already in use clashes with the same unique key
// as InsertScheme.
bool TPgCompanyStore::RenameScheme(const std::string& creator, const std::string& programme, const std::string& oldName,
                                   const std::string& newName) {
  return Run("UPDATE CONDITION_SCHEMES SET NCONDITION = $4::text "
             "WHERE CREATOR = $1::text AND PROGRAMME = $2::text AND NCONDITION = $3::text",
             PgParams().Text(creator).Text(programme).Text(oldName).Text(newName))
             .Affected() > 0;
}

// Names and dates only: the three content columns come back as empty strings.
std::vector<TPgCompanyStore::SchemeRecord> TPgCompanyStore::SchemeList(const std::string& creator,
                                                                       const std::string& programme) {
  return SchemeRows(Run("SELECT NCONDITION, CREATOR, PROGRAMME, '', '', CREATE_DATE, '' FROM CONDITION_SCHEMES "
                        "WHERE CREATOR = $1::text AND PROGRAMME = $2::text ORDER BY NCONDITION COLLATE \"C\"",
                        PgParams().Text(creator).Text(programme)));
}

// The key is unique, so at most one row matches.
std::optional<TPgCompanyStore::SchemeRecord> TPgCompanyStore::FindScheme(const std::string& creator,
                                                                         const std::string& programme,
                                                                         const std::string& name) {
  std::vector<SchemeRecord> found = SchemeRows(
      Run("SELECT NCONDITION, CREATOR, PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE, DCONDITION FROM CONDITION_SCHEMES "
          "WHERE CREATOR = $1::text AND PROGRAMME = $2::text AND NCONDITION = $3::text",
          PgParams().Text(creator).Text(programme).Text(name)));
  if (found.empty()) return std::nullopt;
  return found.front();
}
