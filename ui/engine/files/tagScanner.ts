/**
 * A small scanner for the XML of GPX and TCX files: it finds elements by name (any namespace prefix, any
 * letter case) and reads numbers and texts out of them. It is no XML parser: it reads the tags the track
 * formats use and skips everything else, which is what keeps large files fast and odd files readable.
 */
import { finiteOrNull } from './types';

const prefix = '(?:\\w+:)?';
// An opening tag's attributes never hold "<" in XML. Stopping there keeps every search linear: a start that
// finds no ">" gives up at the next "<", where the next start begins, instead of running on to the end of
// the file for each of thousands of unclosed fragments.
const attributes = '[^<>]*';
const cache = new Map<string, RegExp>();

function cached(key: string, build: () => RegExp): RegExp {
  let pattern = cache.get(key);
  if (!pattern) {
    pattern = build();
    cache.set(key, pattern);
  }
  return pattern;
}

function valuePattern(tag: string): RegExp {
  return cached(`value:${tag}`, () => new RegExp(`<${prefix}${tag}\\b${attributes}>\\s*([-\\d.eE+]+)\\s*</${prefix}${tag}\\s*>`, 'i'));
}

/** The number held by the first element of that name, or null. */
export function readNumber(text: string, tag: string): number | null {
  const match = valuePattern(tag).exec(text);
  return match ? finiteOrNull(Number(match[1])) : null;
}

/** The first of the named elements that holds a number. */
export function readFirstNumber(text: string, ...tags: string[]): number | null {
  for (const tag of tags) {
    const value = readNumber(text, tag);
    if (value !== null) return value;
  }
  return null;
}

/** The raw text inside the first element of that name, or null. */
export function readText(text: string, tag: string): string | null {
  const pattern = cached(`text:${tag}`, () => new RegExp(`<${prefix}${tag}\\b${attributes}>([^<]*)<`, 'i'));
  const match = pattern.exec(text);
  return match ? match[1] : null;
}

/** The inside of the first element of that name, from its opening tag to its closing tag. */
export function readElement(text: string, tag: string): string | null {
  const open = cached(`open:${tag}`, () => new RegExp(`<${prefix}${tag}\\b`, 'i')).exec(text);
  if (!open) return null;
  const close = cached(`close:${tag}`, () => new RegExp(`</${prefix}${tag}\\s*>`, 'ig'));
  close.lastIndex = open.index;
  const end = close.exec(text);
  return text.slice(open.index, end ? end.index : text.length);
}

/** The value of an attribute in an opening tag's text, or null. */
export function readAttribute(tagText: string, name: string): string | null {
  const pattern = cached(`attr:${name}`, () => new RegExp(`\\s${name}\\s*=\\s*(?:"([^"]*)"|'([^']*)')`, 'i'));
  const match = pattern.exec(tagText);
  return match ? (match[1] ?? match[2]) : null;
}

/** A numeric attribute: digits, "-" and "." only. */
export function readNumericAttribute(tagText: string, name: string): number | null {
  const value = readAttribute(tagText, name);
  return value !== null && /^\s*[-\d.]+\s*$/.test(value) ? finiteOrNull(Number(value)) : null;
}

/**
 * Every element of that name in file order, each from its opening tag up to the end its format sets: the
 * element's closing tag, or with `endAtSelfClose` also the first "/>" inside it.
 */
export function* elements(text: string, tag: string, endAtSelfClose = false): Generator<string> {
  const open = new RegExp(`<${prefix}${tag}\\b`, 'ig');
  const end = new RegExp(endAtSelfClose ? `</${prefix}${tag}\\s*>|/>` : `</${prefix}${tag}\\s*>`, 'ig');
  let match: RegExpExecArray | null;
  while ((match = open.exec(text))) {
    end.lastIndex = match.index;
    const close = end.exec(text);
    const stop = close ? close.index : text.length;
    yield text.slice(match.index, stop);
    open.lastIndex = Math.max(open.lastIndex, stop);
  }
}

/** The opening tag of an element's text, up to its first ">". */
export function openingTag(elementText: string): string {
  const end = elementText.indexOf('>');
  return end < 0 ? elementText : elementText.slice(0, end);
}

/** A time text as an instant, or null when it does not parse. */
export function parseTime(text: string | null): Date | null {
  if (text === null) return null;
  const ms = Date.parse(text.trim());
  return Number.isNaN(ms) ? null : new Date(ms);
}

/**
 * Throws when the document's root element never closes: the file was cut short, and its points are only
 * the start of the activity, which would read as a whole, shorter run.
 */
export function requireClosedDocument(text: string, root: string, format: string): void {
  if (!new RegExp(`</(?:[\\w.-]+:)?${root}\\s*>`, 'i').test(text)) {
    throw new Error(`the file is cut short: its ${format} document does not close`);
  }
}
