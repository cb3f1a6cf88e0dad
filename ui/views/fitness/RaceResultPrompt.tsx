import { parseDuration } from '../../engine/dates/durations';
import { vdotFromPerformance } from '../../engine/paces/paces';
import { implausibleResult } from '../../engine/paces/resultBounds';
import type { Race } from '../../engine/types';
import { formatDecimals } from '../../engine/numbers/shown';
import { FieldMessage } from '../../platform/widgets/FieldMessage';

export interface RaceResultPromptProps {
  race: Race;
  /** The finish time as typed; the card keeps it, as the prompt leaves the page while its save runs. */
  text: string;
  onText: (text: string) => void;
  onSave: (race: Race) => void;
}

const resultRefusedText = 'Result must look like 3:08:12 (or 19:08).';

export function RaceResultPrompt({ race, text, onText, onSave }: RaceResultPromptProps) {
  const parsed = parseDuration(text);
  // Text that is no time, or a result outside the store's own bounds, is refused here, before Save.
  const refusal =
    parsed === null ? (text.trim() === '' ? null : resultRefusedText) : implausibleResult(race.name, race.distanceM, parsed);
  const resultTimeS = parsed !== null && refusal === null ? parsed : null;
  const messageId = `race-result-message-${race.id}`;
  return (
    <div className="banner result-prompt">
      <b>How did {race.name} go?</b> Enter your finish time; it becomes your new fitness point.
      <div className="row">
        <input
          type="text"
          placeholder="3:08:12"
          aria-label={`${race.name} finish time`}
          value={text}
          aria-invalid={refusal !== null || undefined}
          aria-describedby={refusal ? messageId : undefined}
          onChange={(e) => onText(e.target.value)}
        />
        <button type="button" disabled={resultTimeS === null} onClick={() => resultTimeS !== null && onSave({ ...race, resultTimeS })}>
          Save result
        </button>
        {resultTimeS !== null && race.distanceM && (
          <span className="muted">VDOT {formatDecimals(vdotFromPerformance(race.distanceM, resultTimeS), 1)}</span>
        )}
      </div>
      <FieldMessage id={messageId} text={refusal ?? undefined} />
    </div>
  );
}
