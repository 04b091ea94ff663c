import { useEffect, useState } from "react";
import { DATABASE_FILE } from "@/platform/database";
import { invoke_host } from "@/platform/host";

/** The host's number for the application configuration folder, where the database lives. */
const APP_CONFIG_DIRECTORY = 13;

export async function read_database_path(): Promise<string> {
  const folder = await invoke_host<string>("plugin:path|resolve_directory", { directory: APP_CONFIG_DIRECTORY });
  return invoke_host<string>("plugin:path|join", { paths: [folder, DATABASE_FILE] });
}

export async function read_installed_version(): Promise<string> {
  return invoke_host<string>("plugin:app|version");
}

/** Nothing is shown for an answer that could not be read, so a failure just leaves its value null. */
async function read_quietly(read: () => Promise<string>): Promise<string | null> {
  try {
    return await read();
  } catch {
    return null;
  }
}

export interface InstalledInfo {
  databasePath: string | null;
  version: string | null;
}

/** The database path and installed version, read once when the screen opens. */
export function useInstalledInfo(): InstalledInfo {
  const [info, set_info] = useState<InstalledInfo>({ databasePath: null, version: null });
  useEffect(() => {
    let current = true;
    void Promise.all([read_quietly(read_database_path), read_quietly(read_installed_version)]).then(
      ([databasePath, version]) => {
        if (current) set_info({ databasePath, version });
      },
    );
    return () => {
      current = false;
    };
  }, []);
  return info;
}
