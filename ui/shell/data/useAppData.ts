/**
 * The root's hold on the loaded data: the state, the record of its latest values that undoable actions
 * read their `before` from, and the reload and write flows built once for the page's lifetime. The first
 * full reload starts once per page load (also in strict mode), as the root is first committed: before that
 * frame is painted, so that its reads are answered meanwhile. A reload or a write that ends once the root
 * is gone changes nothing on it.
 */
import { type RefObject, useLayoutEffect, useRef, useState } from 'react';
import type { Commands } from '../../engine/commands/commands';
import { type AppData, initialAppData } from './appData';
import { createDataFlows, type DataFlows } from './dataFlows';
import { useLatest } from '../../platform/hooks/useLatest';

export interface AppStore extends DataFlows {
  data: AppData;
  latest: RefObject<AppData>;
}

export function useAppData(
  commands: Commands,
  showError: (text: string) => void,
  showNotice?: (text: string) => void,
): AppStore {
  const [data, setData] = useState(initialAppData);
  const latest = useLatest(data);
  const report = useLatest(showError);
  const notice = useLatest(showNotice);
  const [{ flows, setMounted }] = useState(() => {
    let mounted = false;
    const whileMounted =
      <Args extends unknown[]>(act: (...args: Args) => void) =>
      (...args: Args) => {
        if (mounted) act(...args);
      };
    return {
      flows: createDataFlows({
        commands,
        setData: whileMounted(setData),
        latest,
        showError: whileMounted((text: string) => report.current(text)),
        showNotice: whileMounted((text: string) => notice.current?.(text)),
      }),
      setMounted: (now: boolean) => {
        mounted = now;
      },
    };
  });
  useLayoutEffect(() => {
    setMounted(true);
    return () => setMounted(false);
  }, [setMounted]);
  const started = useRef(false);
  useLayoutEffect(() => {
    if (started.current) return;
    started.current = true;
    void flows.reloadAll();
  }, [flows]);
  return { data, latest, ...flows };
}
