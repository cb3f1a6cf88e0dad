import { readTimeField, type TimeRule } from '../../engine/dates/durations';
import { vdotFromPerformance } from '../../engine/paces/paces';
import { implausibleResult } from '../../engine/paces/resultBounds';
import type { Race } from '../../engine/types';
import { formatDecimals } from '../../engine/numbers/shown';
import { TimeField } from '../../platform/widgets/TimeField';

export interface RaceResultPromptProps {
  race: Race;
  /** The finish time as typed; the card keeps it, as the prompt leaves the page while its save runs. */
  text: string;
  onText: (text: string) => void;
  onSave: (race: Race) => void;
}

const resultRefusedText = 'Result must look like 3:08:12 (or 19:08).';

export function RaceResultPrompt({ race, text, onText, onSave }: RaceResultPromptProps) {
  // Text that is no time, or a result outside the store's own bounds, is refused here, before Save.
  const rule: TimeRule = { message: resultRefusedText, optional: true, plausible: (seconds) => implausibleResult(race.name, race.distanceM, seconds) };
  const reading = readTimeField(text, rule);
  const resultTimeS = reading.ok ? reading.value : null;
  return (
    <div className="banner result-prompt">
      <b>How did {race.name} go?</b> Enter your finish time; it becomes your new fitness point.
      <div className="row">
        <TimeField placeholder="3:08:12" aria-label={`${race.name} finish time`} rule={rule} text={text} onText={onText} />
        <button type="button" disabled={resultTimeS === null} onClick={() => resultTimeS !== null && onSave({ ...race, resultTimeS })}>
          Save result
        </button>
        {resultTimeS !== null && race.distanceM && (
          <span className="muted">VDOT {formatDecimals(vdotFromPerformance(race.distanceM, resultTimeS), 1)}</span>
        )}
      </div>
    </div>
  );
}
