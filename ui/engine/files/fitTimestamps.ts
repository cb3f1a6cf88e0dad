/**
 * FIT files may write a data message with a compressed-timestamp header: one byte holding the local
 * message type (0–3) and the low five bits of the timestamp, counted on from the last full timestamp
 * written. The SDK's decoder refuses such headers, so before it reads a file, each such message is
 * written out as a normal one: a derived definition with the timestamp field (253) added, and the message
 * with its full timestamp. The file's header and CRC are written anew; a file whose CRC did not match
 * before still fails it afterwards, so that damage is still seen.
 *
 * @example
 *   const decoder = new Decoder(Stream.fromByteArray(expandCompressedTimestamps(bytes, CrcCalculator.calculateCRC)));
 */

/** The FIT CRC-16 of `bytes[start..end)`. */
export type FitCrc = (bytes: Uint8Array, start: number, end: number) => number;

const compressedHeader = 0x80;
const definitionHeader = 0x40;
const developerData = 0x20;
const localTypeMask = 0x0f;
const timestampField = 253;
const uint32BaseType = 0x86;
const offsetMask = 0x1f;
const invalidTimestamp = 0xffffffff;

interface Definition {
  /** The definition record as written. */
  record: Uint8Array;
  littleEndian: boolean;
  /** Bytes of the normal fields, then of the developer fields. */
  fieldsSize: number;
  developerSize: number;
  /** Where the timestamp lies within the message's bytes, when it has one. */
  timestampAt: number | null;
  /** The same definition with the timestamp field added after the normal fields; null when it has one. */
  withTimestamp: Uint8Array | null;
}

/** The definition record at `at`, or null when it runs past `end`. */
function readDefinition(bytes: Uint8Array, at: number, end: number): Definition | null {
  if (at + 6 > end) return null;
  const header = bytes[at];
  const fieldCount = bytes[at + 5];
  const fieldsEnd = at + 6 + 3 * fieldCount;
  if (fieldsEnd + (header & developerData ? 1 : 0) > end) return null;
  const developerCount = header & developerData ? bytes[fieldsEnd] : 0;
  const recordEnd = header & developerData ? fieldsEnd + 1 + 3 * developerCount : fieldsEnd;
  if (recordEnd > end) return null;
  let fieldsSize = 0;
  let timestampAt: number | null = null;
  for (let field = at + 6; field < fieldsEnd; field += 3) {
    if (bytes[field] === timestampField && bytes[field + 1] === 4) timestampAt = fieldsSize;
    fieldsSize += bytes[field + 1];
  }
  let developerSize = 0;
  for (let field = fieldsEnd + 1; field < recordEnd; field += 3) developerSize += bytes[field + 1];
  const record = bytes.subarray(at, recordEnd);
  let withTimestamp: Uint8Array | null = null;
  if (timestampAt === null) {
    withTimestamp = new Uint8Array(record.length + 3);
    withTimestamp.set(record.subarray(0, fieldsEnd - at));
    withTimestamp[5] = fieldCount + 1;
    withTimestamp.set([timestampField, 4, uint32BaseType], fieldsEnd - at);
    withTimestamp.set(record.subarray(fieldsEnd - at), fieldsEnd - at + 3);
  }
  return { record, littleEndian: bytes[at + 2] === 0, fieldsSize, developerSize, timestampAt, withTimestamp };
}

/** The full timestamp of a compressed header's five bits, counted on from the last full one. */
function expandedTimestamp(last: number, offset: number): number {
  const base = last - (last & offsetMask);
  return offset >= (last & offsetMask) ? base + offset : base + offset + offsetMask + 1;
}

/** The parts of the new file, copied from the old one in runs where nothing changes. */
class Output {
  readonly parts: Uint8Array[] = [];
  private copiedTo: number;

  constructor(private readonly bytes: Uint8Array, from: number) {
    this.copiedTo = from;
  }

  /** Copies the old bytes up to `at`, then adds `part`. */
  insert(at: number, part: Uint8Array): void {
    if (at > this.copiedTo) this.parts.push(this.bytes.subarray(this.copiedTo, at));
    this.copiedTo = Math.max(this.copiedTo, at);
    this.parts.push(part);
  }

  /** Leaves the old bytes up to `at` out. */
  skipTo(at: number): void {
    this.copiedTo = at;
  }

  finish(end: number): Uint8Array {
    if (end > this.copiedTo) this.parts.push(this.bytes.subarray(this.copiedTo, end));
    const out = new Uint8Array(this.parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of this.parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }
}

/** A compressed message written out with its full timestamp: the normal header, fields, timestamp, developer fields. */
function fullMessage(bytes: Uint8Array, at: number, definition: Definition, local: number, timestamp: number): Uint8Array {
  const { fieldsSize, developerSize } = definition;
  const message = new Uint8Array(1 + fieldsSize + 4 + developerSize);
  message[0] = local;
  message.set(bytes.subarray(at + 1, at + 1 + fieldsSize), 1);
  new DataView(message.buffer).setUint32(1 + fieldsSize, timestamp, definition.littleEndian);
  message.set(bytes.subarray(at + 1 + fieldsSize, at + 1 + fieldsSize + developerSize), 1 + fieldsSize + 4);
  return message;
}

/**
 * One pass over the records between the header and the CRC. Each step answers where the next record
 * starts: `end` for a record that runs past it (a file cut short, copied as it is), null when a message
 * cannot be written out (no definition, no earlier timestamp) and the decoder had better read the file as
 * it is and report what it finds.
 */
class RecordWalk {
  private readonly definitions: (Definition | undefined)[] = [];
  // Whether the new file last wrote a local type's definition with the timestamp added.
  private readonly derivedActive: boolean[] = [];
  private lastTimestamp: number | null = null;
  private readonly output: Output;
  expanded = false;

  constructor(
    private readonly bytes: Uint8Array,
    start: number,
    private readonly end: number,
  ) {
    this.output = new Output(bytes, start);
  }

  step(at: number): number | null {
    const header = this.bytes[at];
    if (header & compressedHeader) return this.compressed(at, (header >> 5) & 0x03, header & offsetMask);
    if (header & definitionHeader) return this.definition(at, header & localTypeMask);
    return this.data(at, header & localTypeMask);
  }

  finish(): Uint8Array {
    return this.output.finish(this.end);
  }

  private compressed(at: number, local: number, offset: number): number | null {
    const definition = this.definitions[local];
    if (!definition?.withTimestamp || this.lastTimestamp === null) return null;
    const size = 1 + definition.fieldsSize + definition.developerSize;
    if (at + size > this.end) return this.end;
    const timestamp = expandedTimestamp(this.lastTimestamp, offset);
    if (!this.derivedActive[local]) this.output.insert(at, definition.withTimestamp);
    this.output.insert(at, fullMessage(this.bytes, at, definition, local, timestamp));
    this.output.skipTo(at + size);
    this.derivedActive[local] = true;
    this.lastTimestamp = timestamp;
    this.expanded = true;
    return at + size;
  }

  private definition(at: number, local: number): number {
    const definition = readDefinition(this.bytes, at, this.end);
    if (!definition) return this.end;
    this.definitions[local] = definition;
    this.derivedActive[local] = false;
    return at + definition.record.length;
  }

  private data(at: number, local: number): number | null {
    const definition = this.definitions[local];
    if (!definition) return null;
    if (this.derivedActive[local]) {
      this.output.insert(at, definition.record);
      this.derivedActive[local] = false;
    }
    const size = 1 + definition.fieldsSize + definition.developerSize;
    if (at + size > this.end) return this.end;
    if (definition.timestampAt !== null) {
      const view = new DataView(this.bytes.buffer, this.bytes.byteOffset + at + 1 + definition.timestampAt, 4);
      const timestamp = view.getUint32(0, definition.littleEndian);
      if (timestamp !== invalidTimestamp) this.lastTimestamp = timestamp;
    }
    return at + size;
  }
}

/** The records with every compressed message written out; null when there is none or one cannot be. */
function expandRecords(bytes: Uint8Array, start: number, end: number): Uint8Array | null {
  const walk = new RecordWalk(bytes, start, end);
  for (let at: number | null = start; at < end; ) {
    at = walk.step(at);
    if (at === null) return null;
  }
  return walk.expanded ? walk.finish() : null;
}

/** The file with its compressed-timestamp messages written out as normal ones; the same bytes when it has none. */
export function expandCompressedTimestamps(bytes: Uint8Array, crc: FitCrc): Uint8Array {
  if (bytes.length < 12) return bytes;
  const headerSize = bytes[0];
  if (headerSize !== 12 && headerSize !== 14) return bytes;
  const header = new DataView(bytes.buffer, bytes.byteOffset, headerSize);
  const dataSize = header.getUint32(4, true);
  const end = Math.min(headerSize + dataSize, bytes.length);
  const records = expandRecords(bytes, headerSize, end);
  if (records === null) return bytes;

  const hasCrc = bytes.length >= end + 2;
  const out = new Uint8Array(headerSize + records.length + (hasCrc ? 2 : 0) + Math.max(0, bytes.length - end - 2));
  const view = new DataView(out.buffer);
  out.set(bytes.subarray(0, headerSize));
  // A file cut short keeps claiming the bytes it lacks, so that the decoder still finds it cut short.
  view.setUint32(4, dataSize + records.length - (end - headerSize), true);
  if (headerSize === 14 && header.getUint16(12, true) !== 0) view.setUint16(12, crc(out, 0, 12), true);
  out.set(records, headerSize);
  const newEnd = headerSize + records.length;
  if (hasCrc) {
    const matched = crc(bytes, 0, end) === new DataView(bytes.buffer, bytes.byteOffset + end, 2).getUint16(0, true);
    // A file damaged before must still fail its check.
    view.setUint16(newEnd, crc(out, 0, newEnd) ^ (matched ? 0 : 1), true);
    out.set(bytes.subarray(end + 2), newEnd + 2);
  }
  return out;
}
