; The DRAM test program of the simulated card's firmware. The diagnostics console loads the
; raw image at 4000h of bank 0 of a Z80 and starts it at 4020h; it talks to the console
; through the parameter block at 4000h and drives the DRAM port of the Dorazadov whose
; window stands in "base" (see cFennChip.h: address at +B80h, data at +B82h, count at
; +B86h, command at +B88h, sum at +B8Ch).
;
; The console writes "state"; the program serves it and writes 0 back:
;   1  prepare (nothing to prepare: the port needs no set-up)
;   2  test: fill the whole DRAM with 555555h, sum it, then the same with AAAAAAh.
;      write_data = the sum of what was written (FFFF0000h over both passes);
;      read_data  = 3BFFF1h when both sums read back as written; otherwise the low 20 bits
;      of the sum read, with the number of bad passes (1 or 2) in bits 20-23, so a bad
;      run can never show 3BFFF1h; test_results = the number of bad passes.
;   5  select the word whose address is in cpc_value
;   6  read the selected word into read_data
;   7  write write_data to the selected word
; Every state is served within a few hundred instructions: the port's fill and sum are
; done at once.

PORT_ADDRESS:   equ 00h     ; offsets from the DRAM port (window + B80h)
PORT_DATA:      equ 02h
PORT_COUNT:     equ 06h
PORT_COMMAND:   equ 08h
PORT_SUM:       equ 0Ch
FILL:           equ 1
SUM:            equ 2

        org 4000h
state:          db 0
test_results:   db 0
write_data:     dw 0, 0
read_data:      dw 0, 0
base:           dw 3000h
                ds 4
cpc_value:      dw 0, 0
selected:       dw 0
read_sum:       dw 0, 0
                ds 6

        org 4020h
start:  di
        ld sp, 7FF0h
loop:   ld a, (state)
        cp 1
        jr z, done
        cp 2
        jr z, test
        cp 5
        jr z, select
        cp 6
        jr z, read_word
        cp 7
        jr z, write_word
        jr loop
done:   xor a
        ld (state), a
        jr loop

; IX = the DRAM port of the Dorazadov under test.
port:   ld hl, (base)
        ld de, 0B80h
        add hl, de
        push hl
        pop ix
        ret

; The port's address = the selected word.
address_selected:
        call port
        ld hl, (selected)
        ld (ix+PORT_ADDRESS), l
        ld (ix+PORT_ADDRESS+1), h
        ret

select: ld hl, (cpc_value)
        ld (selected), hl
        jp done

read_word:
        call address_selected
        ld a, (ix+PORT_DATA)
        ld (read_data), a
        ld a, (ix+PORT_DATA+1)
        ld (read_data+1), a
        ld a, (ix+PORT_DATA+2)
        ld (read_data+2), a
        xor a
        ld (read_data+3), a
        jp done

write_word:
        call address_selected
        ld a, (write_data)
        ld (ix+PORT_DATA), a
        ld a, (write_data+1)
        ld (ix+PORT_DATA+1), a
        ld a, (write_data+2)
        ld (ix+PORT_DATA+2), a      ; stores the word
        jp done

test:   call port
        xor a
        ld (test_results), a
        ld hl, 0
        ld (read_sum), hl
        ld (read_sum+2), hl
        ld c, 55h
        call pass
        ld c, 0AAh
        call pass
        ld hl, 0
        ld (write_data), hl
        ld hl, 0FFFFh
        ld (write_data+2), hl
        ld a, (test_results)
        or a
        jr nz, bad
        ld hl, 0FFF1h
        ld (read_data), hl
        ld hl, 003Bh
        ld (read_data+2), hl
        jp done
bad:    rlca
        rlca
        rlca
        rlca
        ld b, a
        ld a, (read_sum+2)
        and 0Fh
        or b
        ld (read_data+2), a
        ld hl, (read_sum)
        ld (read_data), hl
        xor a
        ld (read_data+3), a
        jp done

; One pass with the pattern byte C in all three bytes of every word: fill, sum, compare
; the sum with 65536 words of the pattern (00 00 C C), add it to read_sum.
pass:   ld (ix+PORT_DATA), c
        ld (ix+PORT_DATA+1), c
        ld (ix+PORT_DATA+2), c      ; stores one word too; the fill covers it
        xor a
        ld (ix+PORT_COUNT), a       ; 0: the whole DRAM
        ld (ix+PORT_COUNT+1), a
        ld (ix+PORT_ADDRESS), a
        ld (ix+PORT_ADDRESS+1), a
        ld (ix+PORT_COMMAND), FILL
        ld (ix+PORT_ADDRESS), a
        ld (ix+PORT_ADDRESS+1), a
        ld (ix+PORT_COMMAND), SUM
        ld hl, read_sum
        ld a, (ix+PORT_SUM)
        add a, (hl)
        ld (hl), a
        inc hl
        ld a, (ix+PORT_SUM+1)
        adc a, (hl)
        ld (hl), a
        inc hl
        ld a, (ix+PORT_SUM+2)
        adc a, (hl)
        ld (hl), a
        inc hl
        ld a, (ix+PORT_SUM+3)
        adc a, (hl)
        ld (hl), a
        ld a, (ix+PORT_SUM)
        or (ix+PORT_SUM+1)
        jr nz, pass_bad
        ld a, (ix+PORT_SUM+2)
        cp c
        jr nz, pass_bad
        ld a, (ix+PORT_SUM+3)
        cp c
        ret z
pass_bad:
        ld hl, test_results
        inc (hl)
        ret
