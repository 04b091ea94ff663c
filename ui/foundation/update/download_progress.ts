// Turns the host's download events into the percentage the update dialog shows.

export type DownloadEvent =
  | { event: "Started"; data?: { contentLength?: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished"; data?: unknown };

export interface DownloadTally {
  /** Expected size in bytes; 0 while unknown. */
  total: number;
  received: number;
  /** Whole percentage; null when the size is unknown. */
  progress: number | null;
  finished: boolean;
}

export const DOWNLOAD_NOT_STARTED: DownloadTally = { total: 0, received: 0, progress: 0, finished: false };

export function tally_download_event(tally: DownloadTally, message: DownloadEvent): DownloadTally {
  switch (message.event) {
    case "Started": {
      const total = message.data?.contentLength ?? 0;
      return { ...tally, total, progress: total ? 0 : null };
    }
    case "Progress": {
      const received = tally.received + message.data.chunkLength;
      // More bytes than announced never show more than 100; halves round up.
      const progress = tally.total ? Math.min(100, Math.round((received * 100) / tally.total)) : tally.progress;
      return { ...tally, received, progress };
    }
    case "Finished":
      return { ...tally, finished: true };
    default:
      return tally;
  }
}
