import type { BatchStatement, DatabaseHandle } from "@/platform/database";

/** The column names of every table, by table. */
export type TableColumns = ReadonlyMap<string, ReadonlySet<string>>;

/** Reads the columns of every table in one statement, where asking table by table takes a call each. */
export async function read_table_columns(db: DatabaseHandle): Promise<TableColumns> {
  const rows = await db.select<{ table_name: string; column_name: string }>(
    "SELECT m.name AS table_name, p.name AS column_name FROM sqlite_master m, pragma_table_info(m.name) p" +
      " WHERE m.type = 'table'",
  );
  const columns = new Map<string, Set<string>>();
  for (const { table_name, column_name } of rows) {
    const known = columns.get(table_name) ?? new Set<string>();
    known.add(column_name);
    columns.set(table_name, known);
  }
  return columns;
}

/**
 * The statement that adds a column `table` lacks, or none. Only the program's own table names and column
 * definitions are passed here; both are part of the statement text.
 */
export function add_missing_column(columns: TableColumns, table: string, definition: string): BatchStatement[] {
  const name = definition.split(" ")[0];
  return columns.get(table)?.has(name) ? [] : [{ query: `ALTER TABLE ${table} ADD COLUMN ${definition}` }];
}
