import { afterAll, beforeAll } from "vitest";
import { get_database, type DatabaseHandle } from "@/platform/database";
import { ensure_database_ready } from "@/foundation/migrations";
import { install_test_host, type TestHost } from "./test_host";

export interface ReadyDatabase {
  host: TestHost;
  db: DatabaseHandle;
}

/** Gives the test file the real host on a fresh data folder with a migrated database; read it inside tests. */
export function use_ready_database(): ReadyDatabase {
  const fixture = {} as ReadyDatabase;
  beforeAll(async () => {
    fixture.host = install_test_host();
    await ensure_database_ready();
    fixture.db = await get_database();
  });
  afterAll(() => fixture.host.stop());
  return fixture;
}
