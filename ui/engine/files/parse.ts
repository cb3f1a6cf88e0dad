/**
 * Activity-file entry points: recognise the format from the bytes (never from a name) and parse it.
 *
 * @example
 *   const parsed = await parseActivityFile(await commands.readActivityFile(id));
 */
import { parseFit } from './fit';
import { parseGpx } from './gpx';
import { parseTcx } from './tcx';
import type { ParsedActivity } from './types';

export type FileFormat = 'fit' | 'tcx' | 'gpx';

const sniffBytes = 2048;
const utf8 = new TextDecoder('utf-8');

function isFitHeader(bytes: Uint8Array): boolean {
  return bytes.length >= 12 && String.fromCharCode(bytes[8], bytes[9], bytes[10], bytes[11]) === '.FIT';
}

export function detectFileFormat(bytes: Uint8Array): FileFormat | null {
  if (isFitHeader(bytes)) return 'fit';
  const head = utf8.decode(bytes.subarray(0, sniffBytes));
  if (/<TrainingCenterDatabase/i.test(head)) return 'tcx';
  if (/<gpx[\s>]/i.test(head)) return 'gpx';
  return null;
}

/** Rejects with an Error whose message is shown or counted by the caller. */
export async function parseActivityFile(bytes: Uint8Array): Promise<ParsedActivity> {
  const format = detectFileFormat(bytes);
  if (format === 'fit') return parseFit(bytes);
  if (format === 'tcx') return parseTcx(utf8.decode(bytes));
  if (format === 'gpx') return parseGpx(utf8.decode(bytes));
  throw new Error('not a FIT, GPX or TCX file');
}
