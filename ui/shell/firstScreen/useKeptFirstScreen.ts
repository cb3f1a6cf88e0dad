/**
 * The root's side of the kept first screen: it leaves in the commit that draws the page's own screen with
 * the data (read with the run metrics the core keeps, so nothing on it changes back), or the first error;
 * and the page's first screen is kept for the next start once it is settled, drawn from data read at a
 * known generation.
 */
import { type RefObject, useEffect, useLayoutEffect, useRef } from 'react';
import { commands } from '../../platform/commands';
import { firstScreenKey, keptScreenHtml, leaveKeptFirstScreen } from './keptFirstScreen';

const keepAfterMs = 1000;

export interface FirstScreenState {
  /** The page's own screen shows the data. */
  drawn: boolean;
  /** Something went wrong that the person must see. */
  failed: boolean;
  /** The first screen shows the data read at `generation` and nothing else: no sync, edit or measuring is under way. */
  settled: boolean;
  generation: number | null | undefined;
}

export function useKeptFirstScreen(app: RefObject<HTMLElement | null>, state: FirstScreenState): void {
  const { drawn, failed, settled, generation } = state;
  useLayoutEffect(() => {
    if (drawn || failed) leaveKeptFirstScreen();
  }, [drawn, failed]);

  const keptAt = useRef<number | null>(null);
  useEffect(() => {
    if (!settled || generation === null || generation === undefined || keptAt.current === generation) return;
    // The cards below the first screen are drawn a frame after it; a screen left within the wait is not kept.
    const timer = setTimeout(() => {
      const element = app.current;
      if (element === null) return;
      keptAt.current = generation;
      commands.keepFirstScreen(generation, firstScreenKey(), keptScreenHtml(element)).catch(() => undefined);
    }, keepAfterMs);
    return () => clearTimeout(timer);
  }, [app, settled, generation]);
}
