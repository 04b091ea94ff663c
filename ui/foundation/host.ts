// The one road from the page to the host: every command goes through `invoke_host`.

export interface HostInvokeOptions {
  headers?: Record<string, string>;
}

export interface HostBridge {
  invoke(command: string, args?: unknown, options?: HostInvokeOptions): Promise<unknown>;
}

declare global {
  // Injected by the host before any page script runs; tests install their own bridge.
  var __KESTO_HOST__: HostBridge | undefined;
}

function bridge(): HostBridge {
  const host = globalThis.__KESTO_HOST__;
  if (!host) throw new Error("The host bridge is not available");
  return host;
}

/** Calls a host command; `args` is a JSON record or, for byte-body commands, a Uint8Array. */
export function invoke_host<T>(command: string, args?: unknown, options?: HostInvokeOptions): Promise<T> {
  return bridge().invoke(command, args, options) as Promise<T>;
}
