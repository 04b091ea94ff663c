import { invoke_host } from "./host";

export const DATABASE_FILE = "typingtest.db";
export const DATABASE_URL = `sqlite:${DATABASE_FILE}`;

export type SqlValue = string | number | boolean | null;
export type Row = Record<string, SqlValue>;

export interface ExecuteResult {
  rowsAffected: number;
  lastInsertId: number;
}

export interface DatabaseHandle {
  readonly id: string;
  execute(query: string, values?: SqlValue[]): Promise<ExecuteResult>;
  select<T = Row>(query: string, values?: SqlValue[]): Promise<T[]>;
}

function make_handle(id: string): DatabaseHandle {
  return {
    id,
    async execute(query, values = []) {
      const [rowsAffected, lastInsertId] = await invoke_host<[number, number]>("plugin:sql|execute", {
        db: id,
        query,
        values,
      });
      return { rowsAffected, lastInsertId };
    },
    select<T = Row>(query: string, values: SqlValue[] = []) {
      return invoke_host<T[]>("plugin:sql|select", { db: id, query, values });
    },
  };
}

let held_load: Promise<DatabaseHandle> | null = null;

/** The page's one database handle; concurrent callers share one load, a failed load is forgotten. */
export function get_database(): Promise<DatabaseHandle> {
  if (held_load) return held_load;
  const load = invoke_host<string>("plugin:sql|load", { db: DATABASE_URL }).then(make_handle, (failure) => {
    held_load = null;
    throw failure;
  });
  held_load = load;
  return load;
}
