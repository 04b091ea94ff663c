// Signs admin reset codes with the test key pair, as the maker's support tool does with the real one.
import { createPrivateKey, sign } from "node:crypto";
import { readFileSync } from "node:fs";
import { resolve } from "node:path";

const TEST_SIGNING_KEY = resolve(import.meta.dirname, "../host/tests/fixtures/reset-test-signing-key.pem");
const MESSAGE_TAG = "kesto-admin-reset";
const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

export function base32_encode(bytes) {
  let bits = 0;
  let value = 0;
  let text = "";
  for (const byte of bytes) {
    value = (value << 8) | byte;
    bits += 8;
    while (bits >= 5) {
      text += ALPHABET[(value >>> (bits - 5)) & 31];
      bits -= 5;
    }
  }
  if (bits > 0) text += ALPHABET[(value << (5 - bits)) & 31];
  return text;
}

export function base32_decode(text) {
  let bits = 0;
  let value = 0;
  const bytes = [];
  for (const char of text) {
    const index = ALPHABET.indexOf(char);
    if (index < 0) throw new Error(`not base32: ${char}`);
    value = (value << 5) | index;
    bits += 5;
    if (bits >= 8) {
      bytes.push((value >>> (bits - 8)) & 255);
      bits -= 8;
    }
  }
  return Buffer.from(bytes);
}

/** The reset code (103 base32 characters) for a request code as the recovery dialog shows it. */
export function sign_reset_code(request_code) {
  const message = Buffer.concat([Buffer.from(MESSAGE_TAG, "ascii"), base32_decode(request_code.replaceAll("-", ""))]);
  return base32_encode(sign(null, message, createPrivateKey(readFileSync(TEST_SIGNING_KEY))));
}
