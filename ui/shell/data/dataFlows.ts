/**
 * The two ways the page's data changes: the full reload, and the optimistic write (the state first, the
 * command second; a failure takes the change back, shows its text, "Could not {what}: {error}", and reloads
 * everything). A reload gate keeps a reload that overlapped a write from putting the older data back.
 *
 * @example
 *   const flows = createDataFlows({ commands, setData, latest, showError });
 *   await flows.write((data) => withStep(data, step), () => commands.deleteBlock(id), (error) => `Could not delete the block: ${error}`);
 */
import type { Dispatch, RefObject, SetStateAction } from 'react';
import type { Commands } from '../../engine/commands/commands';
import { errorText } from '../../platform/ipc';
import { todayIso } from '../../platform/widgets/today';
import { leftOutText } from './shellTexts';
import { type AppData, type LoadedData, loadAppData } from './appData';
import { leftOutCount } from './usableData';
import { keepUnchanged } from './keepUnchanged';
import { ReloadGate } from './reloadGate';

export interface DataFlowDeps {
  commands: Commands;
  setData: Dispatch<SetStateAction<AppData>>;
  /** The data as of the last render; each optimistic write moves it on at once. */
  latest: RefObject<AppData>;
  showError: (text: string) => void;
  /** Tells the person once, at the first reload that left stored records out, that some are not shown. */
  showNotice?: (text: string) => void;
}

export interface DataFlows {
  /** Reads everything again; a failure shows its text as it is and leaves the state as it was. */
  reloadAll(): Promise<void>;
  /**
   * Whether the command stored the write. Never rejects: a failed command's change is taken back (when no
   * other write ran meanwhile), reported with the text that `failure` makes of its error, and answered with
   * a full reload.
   */
  write(update: (data: AppData) => AppData, send: () => Promise<void>, failure: (error: string) => string): Promise<boolean>;
  /** Stores a setting and then puts it into the state; a failure changes nothing and answers its text for the press that asked. */
  storeSetting(key: string, value: string): Promise<string | null>;
}

export function createDataFlows({ commands, setData, latest, showError, showNotice }: DataFlowDeps): DataFlows {
  const gate = new ReloadGate();
  let toldLeftOut = false;

  async function reloadAll(): Promise<void> {
    const ticket = gate.reloadStarted();
    let loaded: LoadedData;
    try {
      loaded = await loadAppData(commands, todayIso());
    } catch (error) {
      if (gate.reloadFailed(ticket)) showError(errorText(error));
      return;
    }
    const verdict = gate.reloadFinished(ticket);
    if (verdict === 'apply') {
      setData((shown) => keepUnchanged(shown, loaded.data));
      if (leftOutCount(loaded.leftOut) > 0 && !toldLeftOut) {
        toldLeftOut = true;
        showNotice?.(leftOutText(loaded.leftOut));
      }
    }
    if (verdict === 'retry') await reloadAll();
  }

  /** Runs a write and answers whether it failed. */
  async function guarded(run: () => Promise<boolean>): Promise<boolean> {
    gate.writeStarted();
    const failed = await run();
    if (gate.writeEnded() || failed) void reloadAll();
    return failed;
  }

  return {
    reloadAll,
    write: async (update, send, failure) =>
      !(await guarded(async () => {
        const before = latest.current;
        const mark = gate.writeMark();
        latest.current = update(before);
        setData(update);
        try {
          await send();
          return false;
        } catch (error) {
          // The refused change leaves the screen at once, also when the reload that follows cannot read the
          // store (a database another program holds): kept, the next write of the same records would store
          // it after all. With other writes since, only the reload can tell what stands.
          if (gate.writeMark() === mark) {
            latest.current = before;
            setData(before);
          }
          showError(failure(errorText(error)));
          return true;
        }
      })),
    storeSetting: async (key, value) => {
      let failure: string | null = null;
      await guarded(async () => {
        try {
          await commands.setSetting(key, value);
          setData((data) => ({ ...data, settings: { ...data.settings, [key]: value } }));
        } catch (error) {
          // No banner: the control that asked says it where it was pressed, and the old value stays.
          failure = errorText(error);
        }
        return false;
      });
      return failure;
    },
  };
}
