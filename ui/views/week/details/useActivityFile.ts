import { useEffect, useState } from 'react';
import { parseActivityFile } from '../../../engine/files/parse';
import type { ParsedActivity } from '../../../engine/files/types';
import { commands } from '../../../platform/commands';
import { errorText } from '../../../platform/ipc';

export interface ActivityFileState {
  parsed: ParsedActivity | null;
  /** The failure's text; empty when nothing failed. */
  error: string;
}

interface HeldFile extends ActivityFileState {
  /** Which activity (and file state) the result belongs to. */
  key: string;
}

const empty: ActivityFileState = { parsed: null, error: '' };

/** A stored file cut short or damaged is shown as unreadable rather than as a run that stops early. */
function readableFile(parsed: ParsedActivity): ParsedActivity {
  if (parsed.damage) throw new Error(parsed.damage);
  return parsed;
}

/**
 * The stored file of an activity, read and parsed while the card shows it. A result is kept with the
 * activity it belongs to, so the card never shows another activity's file, and an answer that arrives
 * after the card moved on (or closed) is dropped.
 */
export function useActivityFile(activityId: string, hasFile: boolean): ActivityFileState {
  const key = `${hasFile ? 'file' : 'none'}:${activityId}`;
  const [held, setHeld] = useState<HeldFile | null>(null);
  useEffect(() => {
    if (!hasFile) return;
    let current = true;
    commands
      .readActivityFile(activityId)
      .then(parseActivityFile)
      .then(readableFile)
      .then(
        (parsed) => current && setHeld({ key, parsed, error: '' }),
        (error: unknown) => current && setHeld({ key, parsed: null, error: errorText(error) }),
      );
    return () => {
      current = false;
    };
  }, [activityId, hasFile, key]);
  return held?.key === key ? held : empty;
}
