// Runs the host's real command groups in a child process so page data functions can be tested
// against a real SQLite file. One JSON request per line in, one answer per line out.
import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import type { HostBridge, HostInvokeOptions } from "@/platform/host";

export const TEST_BRIDGE_PATH = resolve(__dirname, "../../build/kesto-test-bridge");

export interface TestHost extends HostBridge {
  /** The XDG data home the host runs with; the app's data folder lies inside it. */
  readonly data_home: string;
  /** The folder that holds typingtest.db. */
  readonly data_folder: string;
  stop(): Promise<void>;
  /** Ends the host and keeps its data folder: "close" ends its input as a clean exit does, "kill" kills it outright. */
  end(how: "close" | "kill"): Promise<void>;
}

interface ChannelMessage {
  channel: number;
  event: unknown;
}

interface Answer {
  id: number;
  ok: boolean;
  value?: unknown;
  error?: string;
}

export interface TestHostOptions {
  /** No file the host writes may grow beyond this many bytes: writes fail part-way, as on a full disk. */
  max_file_bytes?: number;
  /** A save dialog that answers with the proposed path, as a user accepting it would; without it there is none. */
  accept_save_dialog?: boolean;
}

export function start_test_host(
  data_home = mkdtempSync(join(tmpdir(), "kesto-test-")),
  { max_file_bytes, accept_save_dialog = false }: TestHostOptions = {},
): TestHost {
  // With a size limit the host must get EFBIG from its writes rather than the signal that would end it.
  const [program, args] =
    max_file_bytes === undefined
      ? [TEST_BRIDGE_PATH, []]
      : ["sh", ["-c", 'trap "" XFSZ; exec prlimit --fsize="$1" -- "$0"', TEST_BRIDGE_PATH, String(max_file_bytes)]];
  const child: ChildProcessWithoutNullStreams = spawn(program, args, {
    env: {
      ...process.env,
      XDG_DATA_HOME: data_home,
      ...(accept_save_dialog ? { KESTO_TEST_SAVE_DIALOG: "accept" } : {}),
    },
    stdio: ["pipe", "pipe", "pipe"],
  });
  const pending = new Map<number, { resolve(v: unknown): void; reject(e: unknown): void }>();
  let next_id = 1;
  let stderr = "";
  child.stderr.on("data", (chunk: Buffer) => (stderr += chunk.toString()));
  const host_channels: Record<number, (message: unknown) => void> = {};
  createInterface({ input: child.stdout }).on("line", (line) => {
    const parsed = JSON.parse(line) as Answer | ChannelMessage;
    // A channel message comes before the answer of the call that sent it.
    if ("channel" in parsed) {
      host_channels[parsed.channel]?.(parsed.event);
      return;
    }
    const answer = parsed;
    const waiter = pending.get(answer.id);
    if (!waiter) return;
    pending.delete(answer.id);
    if (answer.ok) waiter.resolve(answer.value ?? null);
    else waiter.reject(answer.error);
  });
  child.on("exit", (code) => {
    for (const waiter of pending.values()) waiter.reject(`test bridge exited (${code}): ${stderr}`);
    pending.clear();
  });

  async function end(how: "close" | "kill"): Promise<void> {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const exited = new Promise((r) => child.once("exit", r));
    if (how === "kill") child.kill("SIGKILL");
    else child.stdin.end();
    await exited;
  }

  return {
    data_home,
    data_folder: join(data_home, "com.kestotypingtool.app"),
    channels: host_channels,
    invoke(command: string, args?: unknown, options?: HostInvokeOptions) {
      const id = next_id++;
      const request: Record<string, unknown> = { id, command, headers: options?.headers ?? {} };
      if (args instanceof Uint8Array) request.body_base64 = Buffer.from(args).toString("base64");
      else request.args = args ?? {};
      return new Promise((resolve_, reject) => {
        pending.set(id, { resolve: resolve_, reject });
        child.stdin.write(`${JSON.stringify(request)}\n`);
      });
    },
    async stop() {
      await end("close");
      rmSync(data_home, { recursive: true, force: true });
    },
    end,
  };
}

/** Starts a host on a fresh data folder and makes it the page's bridge. */
export function install_test_host(options: TestHostOptions = {}): TestHost {
  const host = start_test_host(undefined, options);
  globalThis.__KESTO_HOST__ = host;
  return host;
}
