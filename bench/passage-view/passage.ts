// A deterministic stand-in for a long legacy-Hindi passage: the same character ranges, no line breaks.
const LETTERS =
  "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;'[]" +
  "\u00a1\u00a2\u00a3\u00a4\u00a5\u00a6\u00a7\u00a8\u00a9\u00aa\u00ab\u00ac\u00ae\u00af\u00b0\u00b1\u00b2\u00b3" +
  "\u00b4\u00b5\u00b6\u00b7\u00b8\u00b9\u00ba\u00bb\u00bc\u00bd\u00be\u00bf\u00c0\u00c1\u00c2\u00c3\u00c4\u00c5" +
  "\u00e0\u00e1\u00e2\u00e3\u00e4\u00e5\u00e6\u00e7\u00e8\u00e9\u00ea\u00eb\u00ec\u00ed\u00ee";

function random_generator(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

export function make_passage(length: number): string {
  const random = random_generator(7);
  let text = "";
  while (text.length < length) {
    const word_length = 2 + Math.floor(random() * 7);
    for (let i = 0; i < word_length; i++) text += LETTERS[Math.floor(random() * LETTERS.length)];
    text += Math.floor(random() * 12) === 0 ? "\u2013 " : " ";
  }
  return text.slice(0, length - 1) + "A";
}

/** The typing box after `length` keystrokes: the passage with a slip inside a word every 97 characters. */
export function typed_after(passage: string, length: number): string {
  let typed = passage.slice(0, length);
  for (let slip = 96; slip < length; slip += 97) {
    const i = passage[slip] === " " ? slip + 1 : slip;
    if (i < length) typed = typed.slice(0, i) + "x" + typed.slice(i + 1);
  }
  return typed;
}

const ENGLISH_WORDS = (
  "the of and to in is that for it as was with be by on not he this are or his from at which but have an they " +
  "you were her she there one all we their been has when who will more no if out so said what up its about into " +
  "than them can only other new some could time these two may then do first any my now such like our over man me " +
  "even most made after also did many before must through back years where much your way well down should because " +
  "each just those people how too little state good very make world still own see men work long get here between " +
  "both life being under never day same another know while last might us great old year off come since against go"
).split(" ");

/** A deterministic English passage of exactly `length` characters: words, commas and full stops, no line breaks. */
export function make_english_passage(length: number): string {
  const random = random_generator(11);
  let text = "";
  let sentence_start = true;
  while (text.length < length) {
    let word = ENGLISH_WORDS[Math.floor(random() * ENGLISH_WORDS.length)];
    if (sentence_start) word = word[0].toUpperCase() + word.slice(1);
    const end = Math.floor(random() * 10);
    sentence_start = end === 0;
    text += word + (end === 0 ? ". " : end === 1 ? ", " : " ");
  }
  return text.slice(0, length - 1) + ".";
}
