// The one road from the page to the host: every command goes through `invoke_host`.

export interface HostInvokeOptions {
  headers?: Record<string, string>;
}

export type ChannelListener = (message: unknown) => void;

export interface HostBridge {
  invoke(command: string, args?: unknown, options?: HostInvokeOptions): Promise<unknown>;
  /** Listeners by channel id; the host hands each message for a channel to its listener, in order. */
  channels?: Record<number, ChannelListener>;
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

export interface HostChannel {
  /** The id to pass to the host command that reports on this channel. */
  readonly id: number;
  close(): void;
}

let next_channel_id = 1;

/** Opens a channel for one call's messages (progress events); close it when the call settles. */
export function open_host_channel(listener: ChannelListener): HostChannel {
  const host = bridge();
  const channels = (host.channels ??= {});
  const id = next_channel_id++;
  channels[id] = listener;
  return {
    id,
    close() {
      delete channels[id];
    },
  };
}
