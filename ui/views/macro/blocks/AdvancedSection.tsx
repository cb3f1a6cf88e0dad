import { memo, useMemo, useState } from 'react';
import { changeBlockKind } from '../../../engine/catalogue/blockSuggestions';
import { addWeeks } from '../../../engine/dates/dates';
import { blockWeeklyKm, isCutbackWeek } from '../../../engine/plan/plan';
import type { Block, BlockKind, Plan } from '../../../engine/types';
import { formatDateNoYear } from '../../shared/dayTexts';
import { type Choice, cutbackChoices, cutbackVolumeChoices } from './blockChoices';
import {
  type BlockEdit,
  cutbackChoiceValue,
  cutbackPercent,
  hasCutbacks,
  overrideRule,
  replaceKindChoices,
  weekTag,
  withCutbackChoice,
  withCutbackPercent,
  withNotes,
  withOverride,
  withoutOverrides,
} from './blockEditing';
import { ChoiceSelect } from './ChoiceSelect';
import { NumberValueField } from '../../../platform/widgets/NumberValueField';

interface AdvancedSectionProps {
  copy: Block;
  /** The copy the week fields' ramp placeholders are drawn from: it may lag `copy` by a frame. */
  rampFrom: Block;
  plan: Plan;
  recentKm: number | null;
  onEdit: BlockEdit;
  /** A typed week km refused (or fine again, with null), by field. */
  onFieldProblem: (field: string, problem: string | null) => void;
  onOpenWeek?: (weekStart: string) => void;
}

/**
 * Cutbacks, a rebuild from a library template, week-by-week km and notes: folded until used. `onEdit` and
 * `onFieldProblem` keep their identity across renders, so that a key elsewhere redraws no week field.
 */
export function AdvancedSection({ copy, rampFrom, plan, recentKm, onEdit, onFieldProblem, onOpenWeek }: AdvancedSectionProps) {
  const hasOverrides = Object.keys(copy.overrides).length > 0;
  const hasContent = hasOverrides || copy.notes !== undefined;
  // Content opens the section; emptying the notes while typing in them must not fold it away.
  const [userOpen, setUserOpen] = useState(hasContent);
  const replaceChoices: Choice<BlockKind | ''>[] = [{ value: '', label: 'Choose a block type…' }, ...replaceKindChoices(copy.lane)];
  return (
    <details className="block-advanced" open={userOpen || hasContent} onToggle={(event) => setUserOpen(event.currentTarget.open)}>
      <summary>Advanced: cut-back weeks, week by week, notes</summary>
      <div className="block-fields wide">
        <label className="block-field">
          <span>Cutback week</span>
          <ChoiceSelect ariaLabel="Cutback week" value={cutbackChoiceValue(copy)} choices={cutbackChoices(copy)} onChoose={(every) => onEdit((c) => withCutbackChoice(c, every))} />
        </label>
        <label className="block-field">
          <span>Cutback volume</span>
          <ChoiceSelect
            ariaLabel="Cutback volume"
            value={cutbackPercent(copy)}
            choices={cutbackVolumeChoices(cutbackPercent(copy))}
            disabled={!hasCutbacks(copy)}
            onChoose={(percent) => onEdit((c) => withCutbackPercent(c, percent))}
          />
        </label>
        <label
          className="block-field"
          title="Rebuild this block over the same weeks from a library template: its ramp and cutbacks, km that join the blocks around it"
        >
          <span>Replace from library</span>
          <ChoiceSelect
            ariaLabel="Replace from library"
            value=""
            choices={replaceChoices}
            onChoose={(kind) => kind !== '' && onEdit((c) => changeBlockKind(plan, c, kind, recentKm))}
          />
        </label>
        <div className="small muted block-replace-note">
          Same weeks; km start where the previous block ends and join the next one. Preview it here and on the timeline, then Save (one undo step).
        </div>
      </div>
      <div className="block-weeks-head">
        <strong>Weeks</strong>
        <span className="small muted">Type a number to override a week; clear it to go back to the ramp. Click a date to open that week.</span>
        {hasOverrides && (
          <button type="button" className="link" onClick={() => onEdit(withoutOverrides)}>
            Reset all weeks
          </button>
        )}
      </div>
      <WeekGrid copy={copy} rampFrom={rampFrom} onEdit={onEdit} onFieldProblem={onFieldProblem} onOpenWeek={onOpenWeek} />
      <label className="block-field block-notes">
        <span>Notes</span>
        <textarea aria-label="Notes" rows={2} value={copy.notes ?? ''} onChange={(event) => onEdit((c) => withNotes(c, event.target.value))} />
      </label>
    </details>
  );
}

type WeekGridProps = Pick<AdvancedSectionProps, 'copy' | 'rampFrom' | 'onEdit' | 'onFieldProblem' | 'onOpenWeek'>;

// A key in the start or peak km moves every week's ramp: the placeholders follow it from `rampFrom`, once the
// key's own frame is painted, and until then a key redraws no week's field.
function WeekGrid({ copy, rampFrom, onEdit, onFieldProblem, onOpenWeek }: WeekGridProps) {
  const rampKm = useMemo(() => blockWeeklyKm(withoutOverrides(rampFrom)), [rampFrom]);
  return (
    <div className="block-week-grid">
      {Array.from({ length: copy.weeks }, (_, index) => {
        const key = String(index);
        return (
          <WeekCell
            key={key}
            index={index}
            monday={addWeeks(copy.startWeek, index)}
            override={Object.hasOwn(copy.overrides, key) ? copy.overrides[key] : null}
            ramp={rampKm.at(index) ?? null}
            cutback={isCutbackWeek(copy, index)}
            tag={weekTag(copy, index)}
            onEdit={onEdit}
            onFieldProblem={onFieldProblem}
            onOpenWeek={onOpenWeek}
          />
        );
      })}
    </div>
  );
}

interface WeekCellProps extends Pick<AdvancedSectionProps, 'onEdit' | 'onFieldProblem' | 'onOpenWeek'> {
  index: number;
  monday: string;
  override: number | null;
  /** The ramp's km for the week, its placeholder; null while the ramp has not caught up with a longer block. */
  ramp: number | null;
  cutback: boolean;
  tag: string;
}

const WeekCell = memo(function WeekCell({ index, monday, override, ramp, cutback, tag, onEdit, onFieldProblem, onOpenWeek }: WeekCellProps) {
  const classes = ['week-cell', override !== null && 'overridden', cutback && 'cutback'].filter(Boolean).join(' ');
  return (
    <div className={classes}>
      {onOpenWeek ? (
        <button type="button" className="link" title="Open this week" onClick={() => onOpenWeek(monday)}>
          {formatDateNoYear(monday)} ↗
        </button>
      ) : (
        <span className="small">{formatDateNoYear(monday)}</span>
      )}
      <NumberValueField
        aria-label={`Week ${index + 1} km`}
        rule={overrideRule(`Week ${index + 1} km`)}
        value={override}
        placeholder={ramp === null ? undefined : String(ramp)}
        onRefusal={(problem) => onFieldProblem(`week ${index}`, problem)}
        onValue={(km) => onEdit((c) => withOverride(c, index, km))}
      />
      <span className="week-tag small">{tag}</span>
    </div>
  );
});
