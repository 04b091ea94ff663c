// The seat's identity and its packs, as the centre screens use them. The signing key never reaches the page: the
// host signs and checks packs, and reads them with statements of its own.
import { get_database } from "@/platform/database";
import { invoke_host } from "@/platform/host";

export interface SeatInfo {
  seat_id: string;
  /** The name the admin gave the seat, else the computer's host name. */
  seat_name: string;
  host_name: string;
  /** The computer's identity in its display form; null when the computer gives none. */
  machine_id: string | null;
  /** The seat's public signing key, hexadecimal. */
  public_key: string;
  created_at: string;
}

export interface KnownSeat {
  seat_id: string;
  seat_name: string;
  public_key: string;
  first_seen_at: string;
  last_pack_at: string | null;
  results_count: number;
}

export const SEAT_NAME_MAX_LENGTH = 60;

/** This seat; its signing key is made the first time it is asked for. */
export function get_seat_info(): Promise<SeatInfo> {
  return invoke_host<SeatInfo>("plugin:packs|seat_info");
}

/** Names this seat; an empty name gives it back the computer's host name. */
export async function set_seat_name(name: string): Promise<void> {
  const trimmed = name.trim();
  if (trimmed.length > SEAT_NAME_MAX_LENGTH) {
    throw new Error(`A seat name can have at most ${SEAT_NAME_MAX_LENGTH} characters.`);
  }
  const db = await get_database();
  await db.execute("UPDATE seat_identity SET seat_name = $1", [trimmed === "" ? null : trimmed]);
}

/** The seats whose packs this PC has taken in, most recent pack first. */
export async function list_known_seats(): Promise<KnownSeat[]> {
  const db = await get_database();
  return db.select<KnownSeat>(
    "SELECT seat_id, seat_name, public_key, first_seen_at, last_pack_at, COALESCE(results_count, 0) AS results_count" +
      " FROM known_seat ORDER BY last_pack_at DESC, seat_name",
  );
}
